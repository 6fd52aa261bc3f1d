/*
 * Builds the GLSL ES 3.00 source text for the lit, relight, shadow, stencil and copy passes;
 * nothing here calls OpenGL. The lit shaders come in variants, chosen by preprocessor switches
 * placed ahead of a common body. A vertex stage works out base colour, ambient light and the place
 * in the sun's map, and a fragment stage adds the shadow lookup. The lit and relight fragment
 * shaders join in the same shading text, which reads uniforms by name, so whatever comes before it
 * has to declare them. A lit variant can also write its light to two integer targets, which the
 * relight shader reads back with the same packing.
 */
#include "platform/gles/Shaders.h"

#include <utility>

namespace df::gles {

namespace {

// Puts the version line and the three switches in front of a body. Each switch is written as 1 or
// 0, never left out, because the bodies test them with #if and GLSL ES rejects an undefined name
// there instead of taking it as 0.
std::string Defined(bool receivesOnly, bool inWorld, bool keepsLight, const char* body) {
    // The version directive has to open the source. The bodies passed in begin with a line break,
    // so they could not carry it themselves.
    std::string source("#version 300 es\n");
    // For a receives-only surface placed by instance rows this writes RECEIVES_ONLY 1, IN_WORLD 0
    // and KEEPS_LIGHT 0, each on its own line, as a directive ends with its line.
    for (const auto& [name, on] : {std::pair{"RECEIVES_ONLY", receivesOnly}, std::pair{"IN_WORLD", inWorld},
                                   std::pair{"KEEPS_LIGHT", keepsLight}})
        source.append("#define ").append(name).append(on ? " 1\n" : " 0\n");
    return source.append(body);
}

// What the lit pass and the relighting pass both work out, in the same steps, so that a pixel
// relit comes out exactly as drawn.
const char* const kShading = R"(
// Two compare taps a texel apart, each filtered over its 2 x 2 texels by the sampler: a penumbra
// two texels wide with no stair steps, for half the lookups of a 4-tap kernel.
float Sunlit(vec3 s) {
    if (s.x <= 0.0 || s.y <= 0.0 || s.x >= 1.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    vec2 d = vec2(0.5, 0.25) * uShadowTexel;
    return 0.5 * (texture(uShadowMap, vec3(s.xy - d, s.z)) + texture(uShadowMap, vec3(s.xy + d, s.z)));
}

// The light without the sun plus the sun's share as far as the sun reaches s. Faces the sun
// does not reach need no lookup.
vec3 Lit(vec3 unshadowed, vec3 sunShare, vec3 s) {
    vec3 colour = unshadowed;
    if (sunShare.r + sunShare.g + sunShare.b > 0.0) colour += sunShare * Sunlit(s);
    return colour;
}

// Colours are lit in linear light and shown with a gamma of 2, as they were decoded.
vec4 Shown(vec3 colour, float alpha) {
    return vec4(sqrt(clamp(colour, 0.0, 1.0)), alpha);
}
)";

// Instances carry the rows of their 3 x 4 world matrix. Normals go through the cofactor of the
// matrix, which is the inverse transpose up to a scale: right under non-uniform scale, no inverse.
// The static batch's corners are in the world already, with unit normals.
const char* const kLitVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aTint;
#if !IN_WORLD
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
#endif
layout(location = 6) in vec4 iColour;
layout(location = 7) in vec4 iSurface;
uniform mat4 uViewProjection;
uniform mat4 uSunViewProjection;
uniform vec3 uToSun;
uniform vec3 uEye;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uNormalOffset;
#if RECEIVES_ONLY
uniform vec3 uSunColour;
// The light without the sun, and the sun's share where it is not shadowed.
out vec4 vLit;
out vec3 vSunlit;
#else
out vec3 vHalf;
out vec3 vAmbient;
out vec3 vNormal;
out vec4 vColour;
#if !IN_WORLD
out vec3 vLocal;
out float vCodeGlow;
#endif
flat out vec3 vSurface;
#endif
out vec3 vShadow;
// A cool fill from the open side of the room, where the camera is, so faces turned away from the
// windows' warm key light still read; it casts no shadow and costs nothing per pixel.
const vec3 kToFill = vec3(0.28, 0.42, -0.86);
const vec3 kFillColour = vec3(0.36, 0.37, 0.41);
void main() {
#if IN_WORLD
    vec3 world = aPosition;
    vec3 n = aNormal;
#else
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    vec3 n = normalize(mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * aNormal);
#endif
    vec3 tint = aTint.rgb * aTint.rgb;
    vec3 base = mix(tint, tint * iColour.rgb, aTint.a);
    // The sky and ground light and the highlight's half vector vary slowly across a surface: per
    // corner is plenty, and it keeps the fragment shader short for software rasterisers.
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5) + kFillColour * max(dot(n, kToFill), 0.0);
    vec3 halfway = normalize(uToSun + normalize(uEye - world));
    float facing = clamp(dot(n, uToSun), 0.0, 1.0);
#if RECEIVES_ONLY
    // Flat and dull: the sun and the faint highlight change too little across a face to be worked
    // out per pixel, which leaves the pixel its shadow lookup.
    float highlight = facing > 0.0 ? pow(max(dot(n, halfway), 0.0), iSurface.x) * iSurface.y : 0.0;
    vLit = vec4(base * ambient, iColour.a);
    vSunlit = uSunColour * facing * (base + highlight);
#else
    // The material's glow and whether the sun reaches it are the same over a whole draw: settled
    // here, they leave the pixel one sum for its own light. iSurface.w is 1 for scrolling code plus
    // 2 for unlit.
    float codeLines = mod(iSurface.w, 2.0);
    bool unlit = iSurface.w - codeLines > 0.5;
    float glow = iSurface.z * aTint.a;
#if !IN_WORLD
    // Code glows at 0.3 between its lines and 1.2 on them; the batch holds no code.
    bool code = codeLines > 0.5 && !unlit;
    vCodeGlow = code ? 0.9 * glow : 0.0;
    if (code) glow *= 0.3;
    vLocal = aPosition;
#endif
    vSurface = vec3(iSurface.xy, unlit ? 0.0 : 1.0);
    vColour = vec4(base, iColour.a);
    vAmbient = unlit ? vec3(iSurface.z) : ambient + glow;
    vHalf = halfway;
    vNormal = n;
#endif
    vec4 s = uSunViewProjection * vec4(world + n * uNormalOffset * (1.0 - facing), 1.0);
    vShadow = s.xyz * 0.5 + 0.5;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Holds what the shading text needs declared before it: the shadow map and its texel size, which
// Sunlit reads. The precision lines are required, since a fragment shader has no default for float
// and GLSL ES has none for sampler2DShadow.
const char* const kLitFragmentHead = R"(
precision highp float;
precision highp sampler2DShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
in vec3 vShadow;
layout(location = 0) out vec4 outColour;
)";

// Both forms of main split the light into an unshadowed part and the sun's share, round both
// through Halved, and only then shade. Packing a value that is already a half loses nothing more,
// so KeepLight stores the very numbers that were shown. An unlit surface has vSurface.z at 0, so
// its sun share stays 0 and Lit skips the lookup. The glow of code lines is added after Lit and is
// not part of the kept light, which works because the batch has no such lines. The sun map
// position keeps full 32-bit floats.
const char* const kLitFragmentBody = R"(
#if IN_WORLD
// What stays put is lit in halves: what is kept of its light (see KEEPS_LIGHT) is then exactly
// what was drawn.
vec3 Halved(vec3 v) {
    return vec3(unpackHalf2x16(packHalf2x16(v.rg)), unpackHalf2x16(packHalf2x16(vec2(v.b, 0.0))).x);
}
#else
vec3 Halved(vec3 v) {
    return v;
}
#endif

#if KEEPS_LIGHT
// Beside the picture, each pixel keeps its two parts of light and where it lies in the sun's
// map, for the movers' shadows to be laid over it pixel by pixel (see RelightFragmentShader). The
// 1 packed beside the blue marks the pixel as kept: the light is cleared to 0 everywhere else.
layout(location = 1) out uvec4 outLight;
layout(location = 2) out uvec4 outSunAt;
void KeepLight(vec3 unshadowed, vec3 sunShare) {
    outLight = uvec4(packHalf2x16(unshadowed.rg), packHalf2x16(vec2(unshadowed.b, 1.0)), packHalf2x16(sunShare.rg),
                     packHalf2x16(vec2(sunShare.b, 0.0)));
    outSunAt = uvec4(floatBitsToUint(vShadow), 1u);
}
#else
void KeepLight(vec3 unshadowed, vec3 sunShare) {}
#endif

#if RECEIVES_ONLY
in vec4 vLit;
in vec3 vSunlit;

void main() {
    vec3 unshadowed = Halved(vLit.rgb);
    vec3 sunShare = Halved(vSunlit);
    outColour = Shown(Lit(unshadowed, sunShare, vShadow), vLit.a);
    KeepLight(unshadowed, sunShare);
}
#else
uniform vec3 uToSun;
uniform vec3 uSunColour;
uniform float uTime;
in vec3 vHalf;
in vec3 vAmbient;
in vec3 vNormal;
in vec4 vColour;
// The highlight's exponent and strength, and 1 where the sun reaches the surface (0 unlit).
flat in vec3 vSurface;

#if !IN_WORLD
in vec3 vLocal;
in float vCodeGlow;
// Rows of code on the face of a monitor, indented and of random lengths, scrolling up.
float Code(vec3 local) {
    vec2 uv = local.xy + 0.5;
    float row = uv.y * 12.0 - uTime * 1.5;
    float line = floor(row);
    float inRow = fract(row);
    float span = 0.2 + 0.6 * fract(sin(line * 12.9898) * 43758.5453);
    float indent = 0.08 + 0.1 * floor(3.0 * fract(sin(line * 78.233) * 9631.17));
    return step(indent, uv.x) * step(uv.x, indent + span) * step(0.3, inRow) * step(inRow, 0.75);
}
#endif

void main() {
    vec3 base = vColour.rgb;
    vec3 n = normalize(vNormal);
    float facing = dot(n, uToSun) * vSurface.z;
    vec3 sunShare = vec3(0.0);
    if (facing > 0.0) {
        float highlight = pow(max(dot(n, normalize(vHalf)), 0.0), vSurface.x) * vSurface.y;
        sunShare = uSunColour * facing * (base + highlight);
    }
    vec3 unshadowed = Halved(base * vAmbient);
    sunShare = Halved(sunShare);
    vec3 colour = Lit(unshadowed, sunShare, vShadow);
#if !IN_WORLD
    if (vCodeGlow > 0.0) colour += base * vCodeGlow * Code(vLocal);
#endif
    outColour = Shown(colour, vColour.a);
    KeepLight(unshadowed, sunShare);
}
#endif
)";

}  // namespace

// Pair this with a fragment shader built with the same two flags: they decide which varyings
// exist, and a fragment stage that reads vNormal cannot link with a receives-only vertex stage,
// which has none. In the full variant iSurface.w is split by mod: 3 gives codeLines 1 and unlit
// true, and unlit then wins, so no code glow is set. The shadow position is pushed along the
// normal by the full offset where a face is edge-on to or turned from the sun, and by nothing
// where it faces it squarely.
std::string LitVertexShader(bool receivesOnly, bool inWorld) {
    // The vertex body never tests KEEPS_LIGHT: vShadow, the one varying that KeepLight reads, is
    // written in every variant.
    return Defined(receivesOnly, inWorld, false, kLitVertexBody);
}

// With light kept, the shader has three outputs: the colour at location 0 and unsigned integers at
// 1 and 2, so the attachments there must be of an unsigned integer format.
std::string LitFragmentShader(bool receivesOnly, bool inWorld, bool keepsLight) {
    // Keeping light is dropped for anything but the batch, because Halved rounds only there;
    // elsewhere the stored halves would differ from the light that was drawn.
    std::string source = Defined(receivesOnly, inWorld, keepsLight && inWorld, kLitFragmentHead);
    // The order is fixed: GLSL wants names declared before use, so the head's uniforms come before
    // Sunlit, and Lit and Shown come before the main that calls them.
    source.append(kShading).append(kLitFragmentBody);
    return source;
}

// Shades a pixel again from its kept light and whatever map is bound to uShadowMap, with no
// geometry, normals or materials. It is meant to be drawn over the kept picture, which shows
// through wherever a pixel is discarded.
std::string RelightFragmentShader() {
    // This source does not go through Defined, so its version line must follow the opening bracket
    // directly. The shadow uniforms carry the names the shading text uses, and usampler2D needs
    // its own precision, having no default.
    std::string source(R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
precision highp usampler2D;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform usampler2D uLight;
uniform usampler2D uSunAt;
// The kept light's rows run the other way from the target's when it is laid out as the window.
uniform int uFlippedRows;
layout(location = 0) out vec4 outColour;
)");
    // uFlippedRows is the height in rows, or 0 for no flip: with 1080, row 0 reads row 1079 and
    // row 1079 reads row 0. The test on light.y works even for black surfaces, because the 1
    // packed in its upper half keeps the word from being 0. The unpacking must mirror KeepLight
    // word for word: red and green in x, blue in y, the sun's share in z and w, and the map
    // position as raw float bits.
    source.append(kShading).append(R"(
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    if (uFlippedRows > 0) at.y = uFlippedRows - 1 - at.y;
    uvec4 light = texelFetch(uLight, at, 0);
    // No merged surface here: the kept picture stands.
    if (light.y == 0u) discard;
    vec3 unshadowed = vec3(unpackHalf2x16(light.x), unpackHalf2x16(light.y).x);
    vec3 sunShare = vec3(unpackHalf2x16(light.z), unpackHalf2x16(light.w).x);
    outColour = Shown(Lit(unshadowed, sunShare, uintBitsToFloat(texelFetch(uSunAt, at, 0).xyz)), 1.0);
}
)");
    return source;
}

// Places corners by the same instance rows, at the same locations, as the lit vertex shader, so
// casters and lit surfaces line up. Each row's fourth number is the shift: row (1, 0, 0, 5) takes
// a corner at x = 2 to 7. The normal offset is not applied here; it belongs to the receiving side.
const char* const kShadowVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
uniform mat4 uSunViewProjection;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    gl_Position = uSunViewProjection * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)";

// Depth is written by the fixed pipeline, so there is nothing to compute, but OpenGL ES 3.0 will
// not link a program without a fragment shader.
const char* const kShadowFragmentShader = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Turns pixel positions into clip space: in a 200 by 100 target, (50, 100) becomes (-0.5, 1). Row
// 0 maps to -1, the bottom in OpenGL, so corners must be counted from there, and uSize must not be
// 0 in either direction.
const char* const kMarkVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPixel;
uniform vec2 uSize;
void main() {
    gl_Position = vec4(aPixel / uSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One triangle over the whole target, from the vertex's number alone: no buffer to bind.
const char* const kLayVertexShader = R"(#version 300 es
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));
    gl_Position = vec4(corner - 1.0, 0.0, 1.0);
}
)";

// Copies colour and depth texel for texel, so that what is drawn afterwards can be depth-tested
// against the copied picture. There is no scaling: both textures must cover the target's pixels.
// Depth is stored only while the depth test and depth writes are on. The triangle it runs under
// has corners (-1, -1), (3, -1) and (-1, 3), which cover the whole target. Without the highp line
// sampler2D defaults to lowp, too coarse for depth.
const char* const kLayFragmentShader = R"(#version 300 es
precision highp float;
precision highp sampler2D;
uniform sampler2D uColour;
uniform sampler2D uDepth;
out vec4 outColour;
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    outColour = texelFetch(uColour, at, 0);
    gl_FragDepth = texelFetch(uDepth, at, 0).r;
}
)";

}  // namespace df::gles
