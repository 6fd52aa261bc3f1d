/*
 * Builds the camera's and the sun's matrices and maps world points and boxes through them to
 * pixels or texels. For shadows, KeepSunBox steadies the casters' box, SunViewProjection fits a
 * square orthographic view round a box, and TexelsCovered finds the part of the map a box lands
 * on. Nothing is stored here: the kept box belongs to the caller and is changed in place.
 */
#include "platform/render/Projection.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace df::render {

// The inverse of the camera's placing, written directly: the axes become rows and the position is
// dotted with each. This holds only for a unit quaternion.
glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation) {
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    glm::mat4 m(1.0f);
    for (int i = 0; i < 3; ++i) {
        m[i][0] = right[i];
        m[i][1] = up[i];
        m[i][2] = -forward[i];
    }
    m[3][0] = -glm::dot(right, position);
    m[3][1] = -glm::dot(up, position);
    m[3][2] = glm::dot(forward, position);
    return m;
}

glm::mat4 Perspective(float fieldOfViewDegrees, float aspect, float nearClip, float farClip) {
    return glm::perspective(glm::radians(fieldOfViewDegrees), aspect, nearClip, farClip);
}

glm::vec3 ToPixels(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& world,
                   glm::vec2 size) {
    const glm::vec4 eye = view * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projection * eye;
    const float depth = -eye.z;
    // A point in the eye's plane has no pixel, so the division is skipped; behind the eye w is
    // negative and the pixel comes out mirrored, so callers must check z.
    if (std::abs(clip.w) < 1e-6f) return {0.0f, 0.0f, depth};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f * size.x, (ndc.y + 1.0f) * 0.5f * size.y, depth};
}

void KeepSunBox(const glm::vec3& boundsMin, const glm::vec3& boundsMax, glm::vec3& keptMin,
                glm::vec3& keptMax) {
    const glm::vec3 lo = glm::floor(boundsMin), hi = glm::ceil(boundsMax);
    const bool inside =
        glm::all(glm::greaterThanEqual(lo, keptMin)) && glm::all(glm::lessThanEqual(hi, keptMax));
    // With keptMin.x at 0, a lo.x of 2 keeps the box and 3 refits it, on all sides at once.
    const bool loose = glm::any(glm::greaterThan(lo - keptMin, glm::vec3(2.0f))) ||
                       glm::any(glm::greaterThan(keptMax - hi, glm::vec3(2.0f)));
    if (inside && !loose) return;
    keptMin = lo;
    keptMax = hi;
}

glm::ivec4 TexelsCovered(const glm::mat4& viewProjection, const glm::vec3& lo, const glm::vec3& hi,
                         int mapSize) {
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return glm::ivec4(0);
    glm::vec2 from(1e30f), to(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 p = viewProjection * glm::vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y,
                                                       (i & 4) ? hi.z : lo.z, 1.0f);
        const glm::vec2 texel = (glm::vec2(p) / p.w * 0.5f + 0.5f) * static_cast<float>(mapSize);
        from = glm::min(from, texel);
        to = glm::max(to, texel);
    }
    // Two texels more each way: a triangle's edge may light the texel it only touches.
    const glm::ivec2 a = glm::clamp(glm::ivec2(glm::floor(from)) - 2, glm::ivec2(0), glm::ivec2(mapSize));
    const glm::ivec2 b = glm::clamp(glm::ivec2(glm::ceil(to)) + 2, glm::ivec2(0), glm::ivec2(mapSize));
    // A box wholly off the map has both corners clamped to the same edge, and so covers nothing.
    if (b.x <= a.x || b.y <= a.y) return glm::ivec4(0);
    return {a.x, a.y, b.x, b.y};
}

glm::mat4 SunViewProjection(const glm::vec3& toSun, const glm::vec3& boundsMin, const glm::vec3& boundsMax,
                            int mapSize) {
    // The sun's view turns about the world's origin only, so its texel grid is fixed in the world
    // and the box merely picks which texels it covers.
    const glm::vec3 dir = glm::normalize(toSun);
    // lookAt crosses up with the view direction, which degenerates when they are parallel, as
    // under a sun straight overhead.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), -dir, up);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? boundsMax.x : boundsMin.x, (i & 2) ? boundsMax.y : boundsMin.y,
                               (i & 4) ? boundsMax.z : boundsMin.z);
        const glm::vec3 p = glm::vec3(view * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // A square map whose side grows in whole metres, so a box that changes a little keeps the
    // texel size too.
    const float side = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) + 0.2f);
    const float texel = side / static_cast<float>(mapSize > 0 ? mapSize : 1);
    // Moves the centre by whole texels only: with side 32 and mapSize 2048 a texel is 1/64 m, and
    // a centre at 1.003 becomes 1.0. The 0.2 m added to side covers the shift of up to half a
    // texel.
    const glm::vec2 middle = glm::round((glm::vec2(lo) + glm::vec2(hi)) * 0.5f / texel) * texel;
    const float half = side * 0.5f;
    // The view looks down -Z, so the nearest corner has the largest z: near comes from hi.z and
    // far from lo.z, both negated.
    const glm::mat4 projection = glm::ortho(middle.x - half, middle.x + half, middle.y - half,
                                            middle.y + half, -hi.z - 0.1f, -lo.z + 0.1f);
    return projection * view;
}

}  // namespace df::render
