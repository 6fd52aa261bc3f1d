#pragma once
// The one GL dialect of the game: OpenGL ES 3.0, which WebGL2 speaks as it is.
#include <GLES3/gl3.h>
