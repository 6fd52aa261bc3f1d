#include "scenes/art/EmployeeMeshes.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Library.h"

namespace art {

namespace {

constexpr int kJointRings = 5;
constexpr int kJointSegments = 8;

// A ribcage that is broadest across the shoulders, narrower at the waist, closed over the top
// where the neck goes in and rounded underneath where the belly takes over.
std::vector<glm::vec2> TorsoOutline() {
    return {{0.0f, -0.5f}, {0.28f, -0.47f}, {0.38f, -0.36f}, {0.42f, -0.1f}, {0.47f, 0.12f},
            {0.5f, 0.26f}, {0.44f, 0.36f},  {0.26f, 0.45f},  {0.0f, 0.5f}};
}

// Half a ball standing on a disc: the toe and heel round off, the sole stays flat on the floor.
std::vector<glm::vec2> ShoeOutline() {
    std::vector<glm::vec2> outline{{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}};
    constexpr int kRings = 4;
    for (int k = 1; k <= kRings; ++k) {
        const float t = 1.5707963f * static_cast<float>(k) / static_cast<float>(kRings);
        outline.push_back({0.5f * std::cos(t), -0.5f + std::sin(t)});
    }
    return outline;
}

}  // namespace

float JointCover() {
    constexpr float kPi = 3.14159265f;
    // The middle of a face lies closest to the centre: half a ring's step below the round in
    // latitude, half a segment's step in longitude.
    return 1.0f / (std::cos(0.5f * kPi / kJointRings) * std::cos(kPi / kJointSegments));
}

namespace body_mesh {

bool IsBodyMesh(const std::string& name) {
    return name.rfind("body_", 0) == 0;
}

std::string Near(const std::string& plain) {
    return plain + "_near";
}

}  // namespace body_mesh

void AddEmployeeMeshes(df::render::MeshLibrary& library) {
    using namespace df::render;
    // Plain, then near: the near level has half as many sides again each way, and the head more.
    for (int level = 0; level < 2; ++level) {
        auto more = [level](int plain) { return level == 0 ? plain : plain + plain / 2; };
        auto add = [&library, level](const char* name, MeshData mesh) {
            library.Add(level == 0 ? std::string(name) : body_mesh::Near(name), std::move(mesh));
        };
        add(body_mesh::kLimb, Tube(body_mesh::kLimbTaper, more(8)));
        add(body_mesh::kJoint, Sphere(more(kJointRings), more(kJointSegments)));
        add(body_mesh::kBead, Sphere(more(4), more(6)));
        add(body_mesh::kHead, Sphere(level == 0 ? 8 : 13, level == 0 ? 12 : 18));
        add(body_mesh::kTorso, Lathe(TorsoOutline(), more(10)));
        add(body_mesh::kShoe, Lathe(ShoeOutline(), more(10)));
    }
    // The sun's map cannot tell these from coarser parts of the same size, and five people are
    // most of what is drawn into it at every frame; faces and fingers barely shade at all.
    std::pair<const char*, MeshData> standIns[] = {{body_mesh::kLimb, Tube(body_mesh::kLimbTaper, 5)},
                                                   {body_mesh::kJoint, Sphere(3, 6)},
                                                   {body_mesh::kBead, Sphere(2, 4)},
                                                   {body_mesh::kHead, Sphere(4, 8)},
                                                   {body_mesh::kTorso, Lathe(TorsoOutline(), 6)},
                                                   {body_mesh::kShoe, Lathe(ShoeOutline(), 5)}};
    for (auto& [name, mesh] : standIns) {
        const int standIn = library.Add(std::string(name) + ".shadow", std::move(mesh));
        library.SetShadowMesh(library.Find(name), standIn);
        library.SetShadowMesh(library.Find(body_mesh::Near(name)), standIn);
    }
}

}  // namespace art
