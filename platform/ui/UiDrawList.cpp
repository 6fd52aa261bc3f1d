/*
 * Turns boxes and atlas cells into vertices and indices for one draw call. The box and cell
 * methods drop invisible or empty input, work out the corners and the uv range, and hand over to
 * AddQuad, which appends to both buffers. The shape value tells the two kinds of quad apart: zero
 * for atlas cells; half size, radius and softness for boxes.
 */
#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace df {

uint32_t PackColour(glm::vec4 colour) {
    auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(colour.r) | byte(colour.g) << 8 | byte(colour.b) << 16 | byte(colour.a) << 24;
}

void UiDrawList::AddQuad(glm::vec3 a, glm::vec3 u, glm::vec3 v, glm::vec2 uvA, glm::vec2 uvU, glm::vec2 uvV,
                         uint32_t bottom, uint32_t top, glm::vec4 shape) {
    // Taken before the corners are appended, so a second quad's triangles are 4, 5, 6 and 4, 6, 7.
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({a, uvA, bottom, shape});
    vertices.push_back({a + u, uvA + uvU, bottom, shape});
    vertices.push_back({a + u + v, uvA + uvU + uvV, top, shape});
    vertices.push_back({a + v, uvA + uvV, top, shape});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

void UiDrawList::AddCell(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 colour) {
    if (colour.a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    const uint32_t c = PackColour(colour);
    // Screen y runs up, atlas rows run down: the bottom of the quad samples uvMax.y.
    AddQuad({min, 0.0f}, {max.x - min.x, 0.0f, 0.0f}, {0.0f, max.y - min.y, 0.0f}, {uvMin.x, uvMax.y},
            {uvMax.x - uvMin.x, 0.0f}, {0.0f, uvMin.y - uvMax.y}, c, c, glm::vec4(0.0f));
}

void UiDrawList::AddRoundedBox(glm::vec2 min, glm::vec2 max, float radius, float softness, glm::vec4 bottom,
                               glm::vec4 top) {
    if ((bottom.a <= 0.0f && top.a <= 0.0f) || max.x <= min.x || max.y <= min.y) return;
    const glm::vec2 half = (max - min) * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    // The quad reaches past the box by the blur and a pixel of antialiasing.
    const float margin = softness + 1.0f;
    const glm::vec2 a = min - glm::vec2(margin);
    const glm::vec2 size = max - min + glm::vec2(2.0f * margin);
    // uv is zero at the box's centre: for a 100 x 40 box without softness it runs from (-51, -21)
    // to (51, 21), while shape keeps the true half size (50, 20).
    AddQuad({a, 0.0f}, {size.x, 0.0f, 0.0f}, {0.0f, size.y, 0.0f}, -half - glm::vec2(margin), {size.x, 0.0f},
            {0.0f, size.y}, PackColour(bottom), PackColour(top), {half, radius, softness});
}

void UiDrawList::AddTurnedBox(glm::vec2 centre, glm::vec2 size, float degrees, float radius,
                              glm::vec4 colour) {
    if (colour.a <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return;
    const glm::vec2 half = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    // As AddRoundedBox, a pixel of antialiasing round the box, in the box's own turned axes.
    const glm::vec2 reach = half + glm::vec2(1.0f);
    const float turn = glm::radians(degrees);
    const glm::vec2 across{std::cos(turn), std::sin(turn)};
    const glm::vec2 up{-across.y, across.x};
    // A 10 x 4 box turned 90 degrees about the origin has reach (6, 3), across (0, 1) and up (-1,
    // 0), which puts this corner at (3, -6). Its uv stays (-6, -3), since uv is measured along the
    // box's own axes.
    const glm::vec2 a = centre - across * reach.x - up * reach.y;
    const uint32_t c = PackColour(colour);
    AddQuad({a, 0.0f}, {across * (2.0f * reach.x), 0.0f}, {up * (2.0f * reach.y), 0.0f}, -reach,
            {2.0f * reach.x, 0.0f}, {0.0f, 2.0f * reach.y}, c, c, {half, radius, 0.0f});
}

}  // namespace df
