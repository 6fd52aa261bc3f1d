#include "scenes/art/FloorMeshes.h"

#include <algorithm>
#include <cstdint>

#include "platform/render/Library.h"

namespace df::game {

namespace art {

namespace {

using df::render::MeshData;
using df::render::MeshVertex;

// A small fixed sequence, so the floor looks the same on every run and every machine.
struct Shuffle {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

// A rectangle of floor from (x0, z0) to (x1, z1), its tone a brightness and a warmth.
void Patch(MeshData& m, float x0, float z0, float x1, float z1, float tone, float warmth = 0.0f) {
    const auto channel = [tone](float shift) {
        return static_cast<uint8_t>(std::clamp((tone + shift) * 255.0f, 0.0f, 255.0f));
    };
    const auto first = static_cast<uint32_t>(m.vertices.size());
    for (glm::vec2 c : {glm::vec2(x0, z0), glm::vec2(x0, z1), glm::vec2(x1, z1), glm::vec2(x1, z0)}) {
        MeshVertex v;
        v.position = {c.x, 0.0f, c.y};
        v.normal = {0.0f, 1.0f, 0.0f};
        v.tint[0] = channel(warmth);
        v.tint[1] = channel(0.0f);
        v.tint[2] = channel(-warmth);
        v.tint[3] = 255;
        m.vertices.push_back(v);
    }
    m.indices.insert(m.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

constexpr float kHalfX = FloorMeshes::kSize.x * 0.5f;
constexpr float kHalfZ = FloorMeshes::kSize.y * 0.5f;

}  // namespace

MeshData FloorMeshes::Planks() {
    constexpr float kWidth = 0.2f, kSeam = 0.008f, kJoint = 0.006f;
    constexpr float kSeamTone = 0.72f;
    MeshData m;
    Shuffle shuffle{7u};
    for (float x = -kHalfX; x < kHalfX - 1e-4f; x += kWidth) {
        const float right = std::min(x + kWidth, kHalfX);
        // A board's length runs from 1 to 2.4 m; each row starts at its own point of the pattern.
        float z = -kHalfZ - shuffle.Next() * 2.0f;
        while (z < kHalfZ) {
            const float end = z + 1.0f + shuffle.Next() * 1.4f;
            const float from = std::max(z, -kHalfZ), to = std::min(end - kJoint, kHalfZ);
            const float tone = 0.9f + shuffle.Next() * 0.1f;
            const float warmth = (shuffle.Next() - 0.5f) * 0.04f;
            if (to > from) Patch(m, x, from, right - kSeam, to, tone, warmth);
            if (end - kJoint < kHalfZ && end > -kHalfZ)
                Patch(m, x, std::max(end - kJoint, -kHalfZ), right - kSeam, std::min(end, kHalfZ), kSeamTone);
            z = end;
        }
        Patch(m, right - kSeam, -kHalfZ, right, kHalfZ, kSeamTone);
    }
    return m;
}

MeshData FloorMeshes::Tiles() {
    constexpr float kTile = 0.5f, kSeam = 0.012f;
    MeshData m;
    Shuffle shuffle{11u};
    const int across = static_cast<int>(FloorMeshes::kSize.x / kTile + 0.5f);
    const int deep = static_cast<int>(FloorMeshes::kSize.y / kTile + 0.5f);
    for (int i = 0; i < across; ++i) {
        for (int j = 0; j < deep; ++j) {
            const float x = -kHalfX + static_cast<float>(i) * kTile,
                        z = -kHalfZ + static_cast<float>(j) * kTile;
            // Tiles laid turned a quarter, as carpet tiles are, catch the light a shade apart.
            const float laid = (i + j) % 2 == 0 ? 0.0f : 0.015f;
            Patch(m, x, z, x + kTile - kSeam, z + kTile - kSeam, 0.96f + shuffle.Next() * 0.03f - laid);
            Patch(m, x, z + kTile - kSeam, x + kTile - kSeam, z + kTile, 0.86f);
        }
        // The seam along a column of tiles in one strip: a third fewer corners than one per tile.
        const float x = -kHalfX + static_cast<float>(i + 1) * kTile;
        Patch(m, x - kSeam, -kHalfZ, x, -kHalfZ + static_cast<float>(deep) * kTile, 0.86f);
    }
    return m;
}

void AddFloorMeshes(df::render::MeshLibrary& library) {
    library.Add("floor_planks", FloorMeshes::Planks(), false);
    library.Add("floor_tiles", FloorMeshes::Tiles(), false);
}

}  // namespace art

}  // namespace df::game
