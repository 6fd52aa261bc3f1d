#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/render/Library.h"
#include "scenes/art/OfficeMeshes.h"
#include "support/MeshRays.h"

using namespace df::game;

// The far levels of the office's furniture: they save triangles, and from every side a camera
// can look from (the floor hides the underside) they show the same outline as the full meshes.
namespace {

using df::render::MeshData;

// The nearest hit along a ray, if any.
std::optional<float> FarRayHit(const MeshData& mesh, const glm::vec3& from, const glm::vec3& dir) {
    std::optional<float> nearest;
    ForEachRayHit(mesh, from, dir, [&nearest](float t) {
        if (!nearest || t < *nearest) nearest = t;
    });
    return nearest;
}

}  // namespace

TEST(FarMeshes, EachFarLevelIsCheaperAndShowsTheSameSurfacesFromAbove) {
    df::render::MeshLibrary library;
    art::AddOfficeMeshes(library);
    int levels = 0;
    for (size_t id = 0; id < library.Size(); ++id) {
        const int far = library.CoarseMesh(static_cast<int>(id));
        if (far == static_cast<int>(id)) continue;
        ++levels;
        const MeshData& full = library.Data(static_cast<int>(id));
        const MeshData& coarse = library.Data(far);
        SCOPED_TRACE(library.Name(static_cast<int>(id)));
        EXPECT_LT(coarse.indices.size(), full.indices.size());
        const glm::vec3 lo = full.BoundsMin(), hi = full.BoundsMax();
        const glm::vec3 centre = (lo + hi) * 0.5f;
        const float reach = glm::length(hi - lo);
        // A few centimetres: a rounding made sharp, a round part with fewer sides.
        const float tolerance = 0.05f * std::max(1.0f, reach / 2.0f);
        int holes = 0, hits = 0;
        // From above, from the four sides and from the four high corners.
        for (const glm::vec3 look : {glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0),
                                     glm::vec3(0, 0, 1), glm::vec3(0, 0, -1), glm::vec3(1, -1, 1),
                                     glm::vec3(-1, -1, 1), glm::vec3(1, -1, -1), glm::vec3(-1, -1, -1)}) {
            const glm::vec3 dir = glm::normalize(look);
            const glm::vec3 side = glm::normalize(
                glm::cross(dir, std::abs(dir.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0)));
            const glm::vec3 up = glm::cross(side, dir);
            constexpr int kGrid = 16;
            for (int i = 0; i < kGrid; ++i)
                for (int j = 0; j < kGrid; ++j) {
                    const float a = (static_cast<float>(i) + 0.5f) / kGrid - 0.5f;
                    const float b = (static_cast<float>(j) + 0.5f) / kGrid - 0.5f;
                    const glm::vec3 from = centre - dir * reach + (side * a + up * b) * reach;
                    const std::optional<float> seen = FarRayHit(full, from, dir);
                    if (!seen) continue;
                    ++hits;
                    const std::optional<float> drawn = FarRayHit(coarse, from, dir);
                    if (drawn && std::abs(*drawn - *seen) <= tolerance) continue;
                    // Along an outline fewer sides may miss by a little; a hole is inside a face.
                    bool inside = true;
                    for (const glm::vec3 step : {side, -side, up, -up}) {
                        const std::optional<float> by = FarRayHit(full, from + step * tolerance, dir);
                        inside = inside && by && std::abs(*by - *seen) <= tolerance;
                    }
                    holes += inside ? 1 : 0;
                }
        }
        EXPECT_GT(hits, 100);
        EXPECT_EQ(holes, 0) << "of " << hits << " rays that hit the full mesh";
    }
    EXPECT_GE(levels, 10);
}
