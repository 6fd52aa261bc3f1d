#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "behaviour/EmployeeMovementController.h"
#include "platform/animation/AnimationController.h"
#include "platform/render/Library.h"
#include "scenes/art/EmployeeLook.h"
#include "scenes/art/EmployeeMeshes.h"
#include "scenes/art/EmployeePoses.h"
#include "scenes/art/OfficeMeshes.h"
#include "support/MeshRays.h"
#include "support/Office.h"
#include "support/QueuedRandom.h"

using namespace df::game;

// The employees' figures as the office builds and poses them: what they cost to draw, whether
// their parts hold together in every pose, and how they differ from one another.
namespace {

using df::render::MeshData;
using df::render::MeshLibrary;

const MeshLibrary& Meshes() {
    static const MeshLibrary library = [] {
        MeshLibrary l;
        art::AddOfficeMeshes(l);
        return l;
    }();
    return library;
}

void Visit(const df::SceneNode& node, std::vector<const df::SceneNode*>& drawn) {
    if (!node.render.mesh.empty()) drawn.push_back(&node);
    for (size_t i = 0; i < node.ChildCount(); ++i) Visit(*node.Child(i), drawn);
}

// Every part of the figure with a mesh, the glass in the hand included, whether shown now or not.
std::vector<const df::SceneNode*> DrawnParts(const df::SceneNode& person) {
    std::vector<const df::SceneNode*> drawn;
    Visit(person, drawn);
    return drawn;
}

glm::vec3 ToLocal(const df::SceneNode& part, const glm::vec3& world) {
    return glm::vec3(glm::inverse(part.LocalToWorld()) * glm::vec4(world, 1.0f));
}
glm::vec3 ToWorld(const df::SceneNode& part, const glm::vec3& local) {
    return glm::vec3(part.LocalToWorld() * glm::vec4(local, 1.0f));
}

// Whether a point lies inside a closed mesh: a ray from it crosses the surface an odd number of
// times. The ray leans off the axes so it never runs along a seam of the mesh.
bool InsideMesh(const MeshData& mesh, const glm::vec3& p) {
    const glm::vec3 dir = glm::normalize(glm::vec3(1.0f, 0.131f, 0.077f));
    int crossings = 0;
    ForEachRayHit(mesh, p, dir, [&crossings](float) { ++crossings; });
    return crossings % 2 == 1;
}

bool IsLimb(const df::SceneNode& part) {
    return part.render.mesh == art::body_mesh::kLimb ||
           part.render.mesh == art::body_mesh::Near(art::body_mesh::kLimb);
}
bool Closed(const df::SceneNode& part) {
    return !IsLimb(part) && art::body_mesh::IsBodyMesh(part.render.mesh);
}

bool InsidePart(const df::SceneNode& part, const glm::vec3& world) {
    // Nowhere near: the parts fit their unit cube, so nothing lies further than its corner.
    const glm::mat4 m = part.LocalToWorld();
    const float reach = 0.87f * std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                                          glm::length(glm::vec3(m[2]))});
    if (glm::length(world - glm::vec3(m[3])) > reach) return false;
    const int id = Meshes().Find(part.render.mesh);
    return id != MeshLibrary::kNone && InsideMesh(Meshes().Data(id), ToLocal(part, world));
}

bool InsideAnyClosedPart(const std::vector<const df::SceneNode*>& parts, const glm::vec3& world) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](const df::SceneNode* p) { return Closed(*p) && InsidePart(*p, world); });
}

// Where the figure could come apart as it bends: each limb's two open ends must be closed by the
// balls of the joints it runs between, and each joint of the trunk must lie inside the parts on
// both sides of it. Returns what is open, empty when nothing is.
std::vector<std::string> Gaps(const df::SceneNode& person) {
    std::vector<std::string> gaps;
    const std::vector<const df::SceneNode*> parts = DrawnParts(person);
    for (const df::SceneNode* limb : parts) {
        if (!IsLimb(*limb)) continue;
        for (float end : {0.5f, -0.5f}) {
            // The rim, pulled a hair toward the axis: a point exactly on a ball's surface is
            // neither in nor out.
            const float radius = 0.49f * (end > 0 ? 1.0f : art::body_mesh::kLimbTaper);
            for (int k = 0; k < 8; ++k) {
                const float a = 6.2831853f * static_cast<float>(k) / 8.0f + 0.2f;
                const glm::vec3 rim = ToWorld(*limb, {radius * std::cos(a), end, radius * std::sin(a)});
                if (!InsideAnyClosedPart(parts, rim)) {
                    gaps.push_back(limb->Name() + (end > 0 ? " top" : " bottom"));
                    break;
                }
            }
        }
    }
    // A joint lies inside its own part, and that part reaches well into the parent's: the point
    // half its radius from the joint toward the parent part's middle lies inside the parent part.
    const struct {
        const char* joint;
        const char* own;
        const char* parent;
    } trunk[] = {
        {"Spine", "Belly", "Pelvis"},        {"Chest", "Torso", "Belly"},
        {"Neck", "Torso", "Torso"},          {"UpperArmL", "ShoulderL", "Torso"},
        {"UpperArmR", "ShoulderR", "Torso"}, {"UpperLegL", "HipL", "Pelvis"},
        {"UpperLegR", "HipR", "Pelvis"},
    };
    for (const auto& t : trunk) {
        const df::SceneNode* joint = person.FindDescendant(t.joint);
        const df::SceneNode* own = person.FindDescendant(t.own);
        const df::SceneNode* parent = person.FindDescendant(t.parent);
        if (!joint || !own || !parent) {
            gaps.push_back(std::string("missing ") + t.joint + ", " + t.own + " or " + t.parent);
            continue;
        }
        const glm::vec3 at = joint->Position();
        if (!InsidePart(*own, at)) gaps.push_back(std::string(t.joint) + " outside " + t.own);
        const glm::mat4 m = own->LocalToWorld();
        const float radius = 0.5f * std::min({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                                              glm::length(glm::vec3(m[2]))});
        const glm::vec3 toParent = glm::vec3(parent->LocalToWorld()[3]) - at;
        const glm::vec3 in =
            glm::length(toParent) > 1e-6f ? at + glm::normalize(toParent) * (0.5f * radius) : at;
        if (!InsidePart(*parent, in)) gaps.push_back(std::string(t.own) + " apart from " + t.parent);
    }
    return gaps;
}

struct Figures : ::testing::Test {
    QueuedRandom* random = nullptr;
    Office o{WithQueuedRandom(random)};

    df::SceneNode& person(int slot) { return *o.desk(slot).Employee; }
    void Hire(int slot, const char* projects = "1,") {
        o.Own(slot, Office::kEquipped | Office::kHired);
        o.store().SetString(Keys::EmployeeProject(slot), projects);
    }
};

}  // namespace

// The triangles of every mesh the figure draws; each must be one the library has.
long Triangles(const df::SceneNode& person, std::set<std::string>& meshes) {
    long triangles = 0;
    for (const df::SceneNode* part : DrawnParts(person)) {
        const int id = Meshes().Find(part->render.mesh);
        EXPECT_NE(id, MeshLibrary::kNone) << part->Name() << " draws " << part->render.mesh;
        if (id == MeshLibrary::kNone) continue;
        triangles += static_cast<long>(Meshes().Data(id).indices.size() / 3);
        meshes.insert(part->render.mesh);
    }
    return triangles;
}

TEST_F(Figures, EachEmployeeDrawsAtMostThreeThousandTrianglesOnAFewSharedMeshes) {
    for (int slot = 0; slot < 5; ++slot) Hire(slot);
    o.Open(2);
    o.Frames(2);
    std::set<std::string> meshes;
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_GT(DrawnParts(person(slot)).size(), 30u);  // hands, a face and hair, not a handful of blocks
        EXPECT_LE(Triangles(person(slot), meshes), 3000);
    }
    // All five share them, so the renderer draws each mesh and material once for everybody.
    EXPECT_LE(meshes.size(), 8u);
}

TEST_F(Figures, ACameraCloseByDrawsTheFiguresNearItFinerAndOnlyThose) {
    for (int slot = 0; slot < 5; ++slot) Hire(slot);
    o.Open(2);
    o.Frames(2);
    df::SceneNode& camera = *o.Find("MainCamera");
    const glm::vec3 office = camera.Position();
    std::set<std::string> unused;
    const long plain = Triangles(person(0), unused);
    // A metre and a half in front of employee 0's face, as a zoom or a placed camera may come.
    camera.SetPosition(person(0).Position() + glm::vec3(0.0f, 1.8f, -1.2f));
    o.Frames(1);
    std::set<std::string> near, far;
    EXPECT_GT(Triangles(person(0), near), plain * 4 / 3);
    for (const std::string& mesh : near)
        EXPECT_TRUE(!art::body_mesh::IsBodyMesh(mesh) || mesh.find("_near") != std::string::npos) << mesh;
    // The colleague farthest from the camera, well past where the finer level ends, stays plain.
    int farthest = 1;
    auto away = [&](int slot) { return glm::length(person(slot).Position() - camera.Position()); };
    for (int slot = 2; slot < 5; ++slot)
        if (away(slot) > away(farthest)) farthest = slot;
    ASSERT_GT(away(farthest), 3.5f);
    Triangles(person(farthest), far);
    for (const std::string& mesh : far) EXPECT_EQ(mesh.find("_near"), std::string::npos) << mesh;
    // Back to the office's view: plain again.
    camera.SetPosition(office);
    o.Frames(1);
    EXPECT_EQ(Triangles(person(0), unused), plain);
}

TEST_F(Figures, TheOfficeViewDrawsTheCoarseLevelAndAZoomedCameraThePlainOne) {
    Hire(0);
    o.Open(2);
    o.Frames(2);
    df::SceneNode& camera = *o.Find("MainCamera");
    auto levelOf = [&](std::set<std::string>& meshes) {
        meshes.clear();
        const long triangles = Triangles(person(0), meshes);
        std::set<std::string> suffixes;
        for (const std::string& mesh : meshes)
            if (art::body_mesh::IsBodyMesh(mesh))
                suffixes.insert(mesh.find("_far") != std::string::npos    ? "far"
                                : mesh.find("_near") != std::string::npos ? "near"
                                                                          : "plain");
        EXPECT_EQ(suffixes.size(), 1u) << "one level for the whole figure";
        return std::make_pair(suffixes.empty() ? "" : *suffixes.begin(), triangles);
    };
    std::set<std::string> meshes;
    const auto far = levelOf(meshes);
    EXPECT_EQ(far.first, "far");
    // Four metres off, as the office camera zoomed in comes.
    camera.SetPosition(person(0).Position() + glm::vec3(0.0f, 3.0f, -3.5f));
    o.Frames(1);
    const auto plain = levelOf(meshes);
    EXPECT_EQ(plain.first, "plain");
    EXPECT_GT(plain.second, far.second * 3 / 2);
}

TEST_F(Figures, LimbsAndTrunkMeetWithoutGapsInEveryPoseAndTheEyesBlink) {
    Hire(0);
    Hire(1, "");
    Hire(2);
    random->next = {10, 12, 0, 1};  // one to the planner, the other to the dispenser; one types on
    o.Open(1);
    std::set<std::string> states, gaps;
    int shut = 0, looked = 0;
    for (int frame = 0; frame < 60 * 70; ++frame) {
        o.Frames(1);
        if (frame % 29 != 0) continue;
        for (int slot : {0, 1, 2}) {
            const df::SceneNode& p = person(slot);
            states.insert(p.GetComponent<EmployeeMovementController>()->controller->CurrentStateName());
            for (const std::string& g : Gaps(p)) gaps.insert("slot " + std::to_string(slot) + ": " + g);
            const df::SceneNode* eye = p.FindDescendant("EyeL");
            ASSERT_NE(eye, nullptr);
            shut += eye->LocalScale().y < 0.01f;
            ++looked;
        }
    }
    for (const char* state : {"Typing", "Walking", "Drinking", "Idle Stand", "Sit_Idle"})
        EXPECT_TRUE(states.count(state)) << state << " was never posed";
    for (const std::string& g : gaps) ADD_FAILURE() << g;
    // Shut now and then, open nearly always.
    EXPECT_GT(shut, 0);
    EXPECT_LT(shut, looked / 10);
}

TEST(EmployeeBlink, QuickBlinksEverySecondsOnTheEmployeesOwnBeat) {
    const float phases[] = {0.0f, 0.618034f, 0.236068f};
    std::vector<std::vector<bool>> closed(3);
    for (size_t e = 0; e < 3; ++e) {
        int blinks = 0;
        bool wasShut = false;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            const float open = art::EyeOpenness(frame / 60.0, phases[e]);
            ASSERT_GE(open, 0.0f);
            ASSERT_LE(open, 1.0f);
            const bool shutNow = open < 0.5f;
            blinks += shutNow && !wasShut;
            wasShut = shutNow;
            closed[e].push_back(shutNow);
        }
        SCOPED_TRACE(e);
        EXPECT_GE(blinks, 10);  // about one every four seconds
        EXPECT_LE(blinks, 25);
    }
    // Colleagues do not blink in step.
    for (size_t e = 1; e < 3; ++e) EXPECT_NE(closed[0], closed[e]);
}

TEST(EmployeeLooks, FiveSlotsShowFourHairStylesEveryBuildAndSeveralHeights) {
    std::set<int> styles, builds;
    std::set<float> heights;
    for (int slot = 0; slot < 5; ++slot) {
        const art::EmployeeLook look = art::LookOf(slot);
        styles.insert(static_cast<int>(look.hairStyle));
        builds.insert(static_cast<int>(look.build));
        heights.insert(look.height);
        EXPECT_GE(look.height, 0.9f);
        EXPECT_LE(look.height, 1.06f);
    }
    EXPECT_GE(styles.size(), 4u);
    EXPECT_EQ(builds.size(), 3u);
    EXPECT_GE(heights.size(), 3u);
}

TEST_F(Figures, TheOfficeBuildsEachFigureToItsLook) {
    for (int slot = 0; slot < 5; ++slot) Hire(slot);
    o.Open(2);
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(slot);
        const art::EmployeeLook look = art::LookOf(slot);
        EXPECT_FLOAT_EQ(person(slot).LocalScale().y, look.height);
        // Long hair falls down the back; a bun sits on top; curls ring the crown.
        EXPECT_EQ(person(slot).FindDescendant("HairBack") != nullptr, look.hairStyle == art::HairStyle::Long);
        EXPECT_EQ(person(slot).FindDescendant("HairBun") != nullptr, look.hairStyle == art::HairStyle::Bun);
        EXPECT_EQ(person(slot).FindDescendant("HairCurl0") != nullptr,
                  look.hairStyle == art::HairStyle::Curly);
    }
}
