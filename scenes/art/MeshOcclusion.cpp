#include "scenes/art/MeshOcclusion.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/SceneNode.h"

namespace df::game {

namespace art {

namespace {

// The box a part fills; round parts are close enough to theirs for a soft darkening.
struct Box {
    glm::vec3 centre;
    glm::mat3 axes;
    glm::vec3 half;

    glm::vec3 Closest(const glm::vec3& p) const {
        const glm::vec3 local = glm::transpose(axes) * (p - centre);
        return centre + axes * glm::clamp(local, -half, half);
    }
};

// How much an occluder at distance d in direction `towards` shuts out of the light falling on a
// surface facing n: strongest touching and straight ahead, nothing beyond reach or behind.
float Shade(const glm::vec3& n, const glm::vec3& towards, float d, float reach) {
    const float near = 1.0f - d / reach;
    if (near <= 0.0f) return 0.0f;
    const float facing = std::clamp(glm::dot(n, towards) * 0.6f + 0.4f, 0.0f, 1.0f);
    return near * near * facing;
}

uint8_t Darken(uint8_t srgb, float light) {
    // Tints are sRGB and the shader squares them, so the square root keeps the darkening linear.
    return static_cast<uint8_t>(std::lround(static_cast<float>(srgb) * std::sqrt(light)));
}

}  // namespace

void BakeOcclusion(df::render::MeshData& mesh, const std::vector<df::render::ShapePart>& parts,
                   bool standsOnFloor, float reach) {
    constexpr float kDarkest = 0.45f;  // the most light a corner keeps, deep in a gap
    constexpr float kStrength = 0.7f;
    constexpr float kTouching = 1e-3f;
    std::vector<Box> boxes;
    boxes.reserve(parts.size());
    for (const df::render::ShapePart& p : parts)
        boxes.push_back({p.centre, glm::mat3_cast(df::EulerToQuat(p.rotationDegrees)), p.size * 0.5f});
    for (df::render::MeshVertex& v : mesh.vertices) {
        float shut = 0.0f;
        for (const Box& b : boxes) {
            const glm::vec3 to = b.Closest(v.position) - v.position;
            const float d = glm::length(to);
            // A corner on or inside a box belongs to it, or is buried in it where nobody sees.
            if (d < kTouching) continue;
            shut += Shade(v.normal, to / d, d, reach);
        }
        if (standsOnFloor && v.position.y > -kTouching)
            shut += Shade(v.normal, {0.0f, -1.0f, 0.0f}, std::max(v.position.y, kTouching), reach);
        const float light = std::max(kDarkest, 1.0f - kStrength * shut);
        for (int c = 0; c < 3; ++c) v.tint[c] = Darken(v.tint[c], light);
    }
}

}  // namespace art

}  // namespace df::game
