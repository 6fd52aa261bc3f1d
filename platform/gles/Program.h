#pragma once
#include <string>

#include "platform/gles/Gl.h"

namespace df::gles {

// A linked program from "#version 300 es" sources; 0 when a stage does not compile or the program
// does not link, and why then holds the driver's log.
GLuint LinkProgram(const char* vertex, const char* fragment, std::string& why);

}  // namespace df::gles
