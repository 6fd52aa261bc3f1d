/*
 * Computes signed distances to simple outlines and turns a distance function into a square cell of
 * bytes. The shape functions keep no state, so a caller can combine their results inside one
 * Shape. Rasterise calls that Shape once per texel centre, converts the distance to texels and
 * maps it to a byte around 128.
 */
#include "platform/ui/Sdf.h"

#include <algorithm>
#include <cmath>

namespace df::sdf {

float Circle(glm::vec2 p, glm::vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float Ring(glm::vec2 p, glm::vec2 centre, float radius, float halfWidth) {
    return std::abs(glm::length(p - centre) - radius) - halfWidth;
}

float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float cornerRadius) {
    // Shrinks the box by the corner radius; the return line grows it back, rounding the corners
    // without moving the sides. With half (1, 0.5) and radius 0.2, offset (1, 0) gives q = (0.2,
    // -0.3) and 0.2 + 0 - 0.2 = 0.
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(cornerRadius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    const glm::vec2 pa = p - a, ba = b - a;
    // The floor avoids 0 / 0 when a equals b; the stroke is then a disc.
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const glm::vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    const glm::vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    auto towards = [](glm::vec2 v, glm::vec2 e) {
        return v - e * std::clamp(glm::dot(v, e) / glm::dot(e, e), 0.0f, 1.0f);
    };
    const glm::vec2 pq0 = towards(v0, e0), pq1 = towards(v1, e1), pq2 = towards(v2, e2);
    // The winding sign lets the corners come in either order. Below, d.x is the smallest squared
    // distance to an edge, and d.y is positive only when p is inside all three.
    const float s = e0.x * e2.y - e0.y * e2.x > 0.0f ? 1.0f : -1.0f;
    const glm::vec2 d = glm::min(glm::min(glm::vec2(glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                                          glm::vec2(glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                                 glm::vec2(glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -std::sqrt(d.x) * (d.y > 0.0f ? 1.0f : -1.0f);
}

float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // The nearest edge gives the distance; crossings of a ray to the right give the side.
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    // j trails i from the last corner, so the closing edge is included.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Passing this test means the two heights differ, so the division is never by zero.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

float Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii) {
    // Distance scaled by the gradient: exact on the outline, close enough for a few texels around it.
    const glm::vec2 q = (p - centre) / radii;
    const float k = glm::length(q);
    const float g = glm::length(q / radii);
    // g is 0 only at the centre, where the nearer side gives the distance.
    return g > 0.0f ? k * (k - 1.0f) / g : -std::min(radii.x, radii.y);
}

std::vector<uint8_t> Rasterise(const Shape& shape, int texels, int padding) {
    std::vector<uint8_t> cell(static_cast<size_t>(texels * texels));
    const float inner = static_cast<float>(texels - 2 * padding);
    const float texelsPerUnit = inner * 0.5f;
    // The field spans the padding: with padding 4 a texel is worth 31.75, so 4 texels outside
    // gives 128 - 127 = 1 and 4 inside gives 255.
    const float perTexel = 127.0f / static_cast<float>(std::max(padding, 1));
    for (int y = 0; y < texels; ++y) {
        for (int x = 0; x < texels; ++x) {
            // Texel centres; rows run top to bottom like the atlas, the picture's y runs up.
            const glm::vec2 p{
                (static_cast<float>(x) + 0.5f - static_cast<float>(padding)) / texelsPerUnit - 1.0f,
                1.0f - (static_cast<float>(y) + 0.5f - static_cast<float>(padding)) / texelsPerUnit};
            const float d = shape(p) * texelsPerUnit;
            const float v = std::clamp(128.0f - d * perTexel, 0.0f, 255.0f);
            cell[static_cast<size_t>(y * texels + x)] = static_cast<uint8_t>(std::lround(v));
        }
    }
    return cell;
}

}  // namespace df::sdf
