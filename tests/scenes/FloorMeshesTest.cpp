// The floors are laid whole: boards and tiles with their seams cover the floor's area once, flat
// and facing up, each a tone of its own with the seams darker than what they part.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/render/Mesh.h"
#include "scenes/art/FloorMeshes.h"

using namespace df::game;

namespace {

float Tone(const df::render::MeshVertex& v) {
    return static_cast<float>(v.tint[1]) / 255.0f;
}

}  // namespace

TEST(FloorMeshes, BoardsAndTilesCoverTheFloorOnceFlatAndFacingUpInTonesOfTheirOwn) {
    const struct {
        const char* name;
        df::render::MeshData mesh;
        float seamBelow;  // every seam is darker than this, every board or tile lighter
    } floors[] = {{"planks", art::FloorMeshes::Planks(), 0.8f}, {"tiles", art::FloorMeshes::Tiles(), 0.9f}};
    const glm::vec2 half = art::FloorMeshes::kSize * 0.5f;
    const df::render::MeshData plane = df::render::Plane();
    const glm::vec3 p0 = plane.vertices[plane.indices[0]].position,
                    p1 = plane.vertices[plane.indices[1]].position,
                    p2 = plane.vertices[plane.indices[2]].position;
    const float upward = glm::cross(p1 - p0, p2 - p0).y;
    ASSERT_NE(upward, 0.0f);
    for (const auto& f : floors) {
        SCOPED_TRACE(f.name);
        const auto& m = f.mesh;
        ASSERT_EQ(m.indices.size() % 6, 0u);
        double area = 0.0;
        std::set<int> tones;
        int seams = 0;
        for (size_t q = 0; q < m.indices.size(); q += 6) {
            const df::render::MeshVertex& a = m.vertices[m.indices[q]];
            const df::render::MeshVertex& b = m.vertices[m.indices[q + 1]];
            const df::render::MeshVertex& c = m.vertices[m.indices[q + 2]];
            // Wound as the library's plane, which faces up.
            const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            EXPECT_GT(n.y * upward, 0.0f) << q;
            for (size_t k = 0; k < 6; ++k) {
                const df::render::MeshVertex& v = m.vertices[m.indices[q + k]];
                EXPECT_EQ(v.position.y, 0.0f);
                EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
                EXPECT_LE(std::abs(v.position.x), half.x + 1e-4f);
                EXPECT_LE(std::abs(v.position.z), half.y + 1e-4f);
                EXPECT_EQ(v.tint[3], 255);  // the floor wears the node's colour
            }
            area += 0.5 * std::abs(static_cast<double>(n.y)) * 2.0;
            const float tone = Tone(a);
            if (tone < f.seamBelow)
                ++seams;
            else
                tones.insert(static_cast<int>(a.tint[1]));
        }
        EXPECT_NEAR(area, static_cast<double>(art::FloorMeshes::kSize.x * art::FloorMeshes::kSize.y), 1e-2);
        EXPECT_GT(seams, 20);
        EXPECT_GT(tones.size(), 5u);
    }
}
