#pragma once

namespace df::gles {

// "#version 300 es" sources, the same for the desktop and the browser.
extern const char* const kLitVertexShader;
extern const char* const kLitFragmentShader;
extern const char* const kShadowVertexShader;
extern const char* const kShadowFragmentShader;

}  // namespace df::gles
