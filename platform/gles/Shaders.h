#pragma once
#include <string>

namespace df::gles {

// "#version 300 es" sources, the same for the desktop and the browser. The lit program comes in a
// short form for surfaces whose material only receives light and a full one for the rest, and
// for corners already in the world (the static batch) or placed by their instance.
std::string LitVertexShader(bool receivesOnly, bool inWorld);
// keepsLight (for corners in the world only) adds the kept light's two outputs, see FrameTargets.
std::string LitFragmentShader(bool receivesOnly, bool inWorld, bool keepsLight = false);
// Over the kept picture, with kLayVertexShader: the pixels of what stays put lit again, from the
// light kept beside it (unit 1 holds its two parts, unit 2 where each lies in the sun's map), in
// the shadow map on unit 0. Pixels where nothing merged was kept are left as they are.
std::string RelightFragmentShader();
extern const char* const kShadowVertexShader;
extern const char* const kShadowFragmentShader;
// A picture's colour (unit 0) and depth (unit 1) laid texel for texel over a target of its size.
extern const char* const kLayVertexShader;
extern const char* const kLayFragmentShader;
// Corners given in pixels of a target of size uSize, for marking places of it in the stencil (with
// kShadowFragmentShader, which writes nothing).
extern const char* const kMarkVertexShader;

}  // namespace df::gles
