#pragma once
// The one GL dialect of the game: OpenGL ES 3.0, which WebGL2 speaks as it is.
#include <GLES3/gl3.h>

namespace df::gles {

// Every fragment drawn from here on sets the stencil to value, whatever it held.
inline void StencilEachDrawn(GLint value) {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, value, 0xFF);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glStencilMask(0xFF);
}

}  // namespace df::gles
