#include "scenes/art/FarMeshes.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/SceneNode.h"

namespace df::game {

namespace art {

namespace {

using df::render::MeshData;
using df::render::Shape;
using df::render::ShapePart;

constexpr float kOnFace = 1e-4f;

// A block another part's faces may hide in. Round parts are not: their box is larger than they are.
struct Block {
    glm::vec3 centre;
    glm::mat3 axes;
    glm::vec3 half;

    // On its surface counts: a face pressed against a block is hidden, and one lying in the
    // block's own face is drawn by that face.
    bool Holds(const glm::vec3& p) const {
        const glm::vec3 local = glm::abs(glm::transpose(axes) * (p - centre));
        return local.x <= half.x + kOnFace && local.y <= half.y + kOnFace && local.z <= half.z + kOnFace;
    }
};

}  // namespace

MeshData FarLevel(const std::vector<ShapePart>& parts, bool standsOnFloor) {
    std::vector<Block> blocks;
    std::vector<int> blockOf(parts.size(), -1);
    for (size_t i = 0; i < parts.size(); ++i) {
        const ShapePart& p = parts[i];
        if (p.shape != Shape::Box && p.shape != Shape::RoundedBox) continue;
        blockOf[i] = static_cast<int>(blocks.size());
        blocks.push_back({p.centre, glm::mat3_cast(df::EulerToQuat(p.rotationDegrees)), p.size * 0.5f});
    }
    MeshData out;
    for (size_t i = 0; i < parts.size(); ++i) {
        const MeshData part = df::render::BuildMesh({parts[i]}, df::render::Detail::Coarse);
        // Only the corners of the faces kept, each once.
        std::vector<uint32_t> moved(part.vertices.size(), UINT32_MAX);
        for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
            const glm::vec3 corner[3] = {part.vertices[part.indices[t]].position,
                                         part.vertices[part.indices[t + 1]].position,
                                         part.vertices[part.indices[t + 2]].position};
            const glm::vec3 n = glm::cross(corner[1] - corner[0], corner[2] - corner[0]);
            bool hidden = standsOnFloor && n.y < 0.0f && corner[0].y <= kOnFace && corner[1].y <= kOnFace &&
                          corner[2].y <= kOnFace;
            for (size_t b = 0; !hidden && b < blocks.size(); ++b)
                hidden = static_cast<int>(b) != blockOf[i] && blocks[b].Holds(corner[0]) &&
                         blocks[b].Holds(corner[1]) && blocks[b].Holds(corner[2]);
            if (hidden) continue;
            for (size_t k = t; k < t + 3; ++k) {
                uint32_t& at = moved[part.indices[k]];
                if (at == UINT32_MAX) {
                    at = static_cast<uint32_t>(out.vertices.size());
                    out.vertices.push_back(part.vertices[part.indices[k]]);
                }
                out.indices.push_back(at);
            }
        }
    }
    return out;
}

}  // namespace art

}  // namespace df::game
