#include "scenes/art/EmployeeMeshes.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Library.h"

namespace df::game {

namespace art {

namespace {

// The sides of each body mesh at each level, far to near. Seen from the office camera a figure is
// a hundred pixels tall or less, and what the plain level adds there falls between the pixels;
// the near level is for close-ups.
struct Sides {
    int limb, jointRings, jointSegments, beadRings, beadSegments, headRings, headSegments, torso, shoe;
};
constexpr Sides kLevels[] = {
    {6, 4, 6, 3, 4, 6, 8, 7, 6}, {8, 5, 8, 4, 6, 8, 12, 10, 10}, {12, 7, 12, 6, 9, 13, 18, 15, 15}};
constexpr int kPlain = 1;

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

namespace {

float CoverOf(int rings, int segments) {
    constexpr float kPi = 3.14159265f;
    // The middle of a face lies closest to the centre: half a ring's step below the round in
    // latitude, half a segment's step in longitude.
    return 1.0f /
           (std::cos(0.5f * kPi / static_cast<float>(rings)) * std::cos(kPi / static_cast<float>(segments)));
}

}  // namespace

float JointCover() {
    return CoverOf(kLevels[kPlain].jointRings, kLevels[kPlain].jointSegments);
}

namespace body_mesh {

bool IsBodyMesh(const std::string& name) {
    return name.rfind("body_", 0) == 0;
}

std::string Near(const std::string& plain) {
    return plain + "_near";
}

std::string Far(const std::string& plain) {
    return plain + "_far";
}

}  // namespace body_mesh

void AddEmployeeMeshes(df::render::MeshLibrary& library) {
    using namespace df::render;
    std::string (*const named[])(const std::string&) = {body_mesh::Far, nullptr, body_mesh::Near};
    for (int level = 0; level < 3; ++level) {
        const Sides& n = kLevels[level];
        auto add = [&library, &named, level](const char* name, MeshData mesh, bool castsShadow = true) {
            library.Add(named[level] ? named[level](name) : std::string(name), std::move(mesh), castsShadow);
        };
        add(body_mesh::kLimb, Tube(body_mesh::kLimbTaper, n.limb));
        // Every level's flat faces enclose the same round as the plain level's, which the figure
        // sizes its joints by, so no limb's end shows past a coarser ball.
        MeshData joint = Sphere(n.jointRings, n.jointSegments);
        const float grow = CoverOf(n.jointRings, n.jointSegments) / JointCover();
        for (MeshVertex& v : joint.vertices) v.position *= grow;
        add(body_mesh::kJoint, std::move(joint));
        // A face's features and the fingers are a texel or two of the sun's map, and mostly fall
        // on the head or the hand they belong to: drawing them there every frame buys nothing.
        add(body_mesh::kBead, Sphere(n.beadRings, n.beadSegments), false);
        add(body_mesh::kHead, Sphere(n.headRings, n.headSegments));
        add(body_mesh::kTorso, Lathe(TorsoOutline(), n.torso));
        add(body_mesh::kShoe, Lathe(ShoeOutline(), n.shoe));
    }
    // The sun's map cannot tell these from coarser parts of the same size, and five people are
    // most of what is drawn into it at every frame; the beads of faces and fingers cast none.
    std::pair<const char*, MeshData> standIns[] = {{body_mesh::kLimb, Tube(body_mesh::kLimbTaper, 5)},
                                                   {body_mesh::kJoint, Sphere(3, 6)},
                                                   {body_mesh::kHead, Sphere(4, 8)},
                                                   {body_mesh::kTorso, Lathe(TorsoOutline(), 6)},
                                                   {body_mesh::kShoe, Lathe(ShoeOutline(), 5)}};
    for (auto& [name, mesh] : standIns) {
        const int standIn = library.Add(std::string(name) + ".shadow", std::move(mesh));
        library.SetShadowMesh(library.Find(name), standIn);
        library.SetShadowMesh(library.Find(body_mesh::Near(name)), standIn);
        library.SetShadowMesh(library.Find(body_mesh::Far(name)), standIn);
    }
}

}  // namespace art

}  // namespace df::game
