#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <glm/gtc/matrix_transform.hpp>
#include "platform/core/Log.h"
#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "platform/fake/TestServices.h"
#include "platform/render/DrawList.h"

using namespace df;
using render::DrawGroup;
using render::DrawList;

namespace {

SceneNode& Drawn(SceneNode& parent, const std::string& name, const std::string& mesh,
                 const std::string& material, glm::vec3 at, glm::vec4 colour = glm::vec4(1.0f)) {
    SceneNode& n = parent.AddChild(name);
    n.SetLocalPosition(at);
    n.render = {mesh, material, colour};
    return n;
}

struct Scene {
    render::MeshLibrary meshes;
    render::MaterialLibrary materials;
    DrawList list{meshes, materials};
    SceneNode root{"Root"};

    void Build() { list.Build({&root}, {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}); }
    std::string MeshOf(const DrawGroup& g) const { return meshes.Name(g.mesh); }
    // Instances the lit pass draws.
    uint32_t Seen() const {
        uint32_t n = 0;
        for (const auto* groups : {&list.Opaque(), &list.Transparent()})
            for (const DrawGroup& g : *groups) n += g.count;
        return n;
    }
    std::string MaterialOf(const DrawGroup& g) const { return materials.Get(g.material).name; }
    glm::vec3 Position(size_t i) const {
        const render::Instance& in = list.Instances()[i];
        return {in.rows[0].w, in.rows[1].w, in.rows[2].w};
    }
};

}  // namespace

TEST(DrawList, EveryActiveRenderInfoOnceInItsWorldPlace) {
    Scene s;
    SceneNode& parent = s.root.AddChild("Parent");
    parent.SetLocalPosition({1.0f, 0.0f, 2.0f});
    parent.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    parent.SetLocalScale({2.0f, 2.0f, 2.0f});
    SceneNode& child =
        Drawn(parent, "Child", "sphere", "matte", {1.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f, 1.0f});
    SceneNode& hidden = Drawn(parent, "Hidden", "cube", "matte", {0.0f, 0.0f, 0.0f});
    Drawn(hidden, "UnderHidden", "cube", "matte", {0.0f, 0.0f, 0.0f});
    hidden.SetActive(false);
    parent.AddChild("NothingToDraw");
    s.Build();

    ASSERT_EQ(s.Seen(), 1u);
    const render::Instance& in = s.list.Instances()[0];
    const glm::mat4 world = child.LocalToWorld();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(in.rows[r][c], world[c][r], 1e-5f) << r << " " << c;
    // Colours are authored in sRGB and lit in linear light.
    EXPECT_NEAR(in.colour.r, 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(in.colour.a, 1.0f);

    // Turning the subtree on again draws it the next frame; the list is rebuilt, not added to.
    hidden.SetActive(true);
    s.Build();
    EXPECT_EQ(s.Seen(), 3u);
}

TEST(DrawList, NodesSharingAMeshAreOneGroupWhateverTheirMaterials) {
    Scene s;
    for (int i = 0; i < 3; ++i)
        Drawn(s.root, "Matte" + std::to_string(i), "cube", "matte", {float(i), 0, float(i)});
    for (int i = 0; i < 2; ++i)
        Drawn(s.root, "Wood" + std::to_string(i), "cube", "wood", {float(i), 1, 5.0f - i});
    Drawn(s.root, "Ball", "sphere", "matte", {0, 2, 0});
    Drawn(s.root, "Floor", "plane", "carpet", {0, 0, 0});  // receives shadows, casts none
    s.Build();

    std::map<std::string, uint32_t> groups;
    uint32_t covered = 0;
    for (const DrawGroup& g : s.list.Opaque()) {
        EXPECT_TRUE(groups.emplace(s.MeshOf(g), g.count).second) << "two groups of " << s.MeshOf(g);
        covered += g.count;
    }
    const std::map<std::string, uint32_t> want{{"cube", 5}, {"sphere", 1}, {"plane", 1}};
    EXPECT_EQ(groups, want);
    EXPECT_EQ(covered, 7u);
    // The floor, which casts nothing, comes after what stands on it.
    EXPECT_EQ(s.MeshOf(s.list.Opaque().back()), "plane");
    // Each instance carries its own material: wood is rougher than matte, so its highlight is wider.
    std::map<float, int> exponents;
    for (uint32_t i = 0; i < s.list.Opaque()[0].count; ++i) ++exponents[s.list.Instances()[i].surface.x];
    EXPECT_EQ(exponents.size(), 2u);
    EXPECT_TRUE(s.list.Transparent().empty());

    // Until they have kept still a while every caster counts as moving.
    std::map<std::string, uint32_t> casters;
    for (const DrawGroup& g : s.list.MovingCasters()) casters[s.MeshOf(g)] += g.count;
    // The rounded cube and the sphere cast with coarser stand-ins, much cheaper to draw.
    EXPECT_EQ(casters, (std::map<std::string, uint32_t>{{"box", 5}, {"sphere.shadow", 1}}));
    for (const DrawGroup& g : s.list.MovingCasters())
        EXPECT_LE(s.meshes.Data(g.mesh).indices.size() * 4,
                  s.meshes.Data(s.meshes.Find(s.MeshOf(g) == "box" ? "cube" : "sphere")).indices.size())
            << s.MeshOf(g);
    // A shape of a scene's own that replaces one casts its own shadow.
    s.meshes.Add("sphere", render::RoundedBox());
    EXPECT_EQ(s.meshes.ShadowMesh(s.meshes.Find("sphere")), s.meshes.Find("sphere"));
    EXPECT_EQ(s.list.MovingCasters().size(), 2u);
    EXPECT_TRUE(s.list.StillCasters().empty());

    // Inside a group the nearest come first, so the depth test throws away what they hide.
    for (const DrawGroup& g : s.list.Opaque())
        for (uint32_t i = g.first + 1; i < g.first + g.count; ++i)
            EXPECT_LE(s.Position(i - 1).z, s.Position(i).z);
}

TEST(DrawList, SeeThroughSurfacesComeLastFarthestFirst) {
    Scene s;
    Drawn(s.root, "Near", "box", "glass", {0, 1, 1.0f}, {1, 1, 1, 0.3f});
    Drawn(s.root, "Far", "box", "glass", {0, 1, 9.0f}, {1, 1, 1, 0.3f});
    Drawn(s.root, "Cup", "cylinder", "glass", {0, 1, 4.0f}, {1, 1, 1, 0.5f});
    Drawn(s.root, "Desk", "cube", "wood", {0, 0, 3.0f});
    s.Build();

    ASSERT_EQ(s.list.Opaque().size(), 1u);
    EXPECT_EQ(s.list.Opaque()[0].first, 0u);
    std::vector<float> order;
    std::vector<std::string> meshes;
    for (const DrawGroup& g : s.list.Transparent()) {
        EXPECT_GE(g.first, 1u);
        meshes.push_back(s.MeshOf(g));
        for (uint32_t i = g.first; i < g.first + g.count; ++i) order.push_back(s.Position(i).z);
    }
    EXPECT_EQ(order, (std::vector<float>{9.0f, 4.0f, 1.0f}));
    // The cup between the two panes splits them into groups of their own.
    EXPECT_EQ(meshes, (std::vector<std::string>{"box", "cylinder", "box"}));
    EXPECT_TRUE(std::none_of(s.list.MovingCasters().begin(), s.list.MovingCasters().end(),
                             [&s](const DrawGroup& g) { return s.MeshOf(g) != "box"; }));
}

TEST(DrawList, UnknownNamesAreMagentaBoxesLoggedOnce) {
    Process process(MakeTestServices(1));
    Scene s;
    Drawn(s.root, "Teapot", "teapot", "matte", {0, 0, 0});
    Drawn(s.root, "Teapot2", "teapot", "wood", {1, 0, 0});
    Drawn(s.root, "Velvet", "cube", "velvet", {2, 0, 0});
    s.Build();
    s.Build();

    ASSERT_EQ(s.Seen(), 3u);
    for (const render::Instance& in : s.list.Instances())
        EXPECT_EQ(in.colour, glm::vec4(1.0f, 0.0f, 1.0f, 1.0f));
    ASSERT_EQ(s.list.Opaque().size(), 1u);
    EXPECT_EQ(s.MeshOf(s.list.Opaque()[0]), "cube");
    EXPECT_EQ(s.MaterialOf(s.list.Opaque()[0]), "matte");
    const std::vector<std::string> log = process.Log().TakeNew();
    EXPECT_EQ(log,
              (std::vector<std::string>{"render: no mesh named \"teapot\"; drawn as a magenta box",
                                        "render: no material named \"velvet\"; drawn as a magenta box"}));
}

TEST(DrawList, WhatTheCameraCannotSeeIsNotDrawnButStillCastsItsShadow) {
    Scene s;
    // A camera at the origin looking along +Z, 60 degrees high and as wide.
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    const glm::mat4 viewProjection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 50.0f) * view;
    const struct {
        const char* name;
        glm::vec3 at;
        bool seen;
    } cases[] = {{"Ahead", {0, 0, 5}, true},
                 {"Behind", {0, 0, -5}, false},
                 {"FarLeft", {-20, 0, 5}, false},
                 {"EdgeOverlapping", {3.3f, 0, 5}, true},  // its box reaches into the view
                 {"BeyondFar", {0, 0, 60}, false}};
    for (const auto& c : cases) Drawn(s.root, c.name, "cube", "matte", c.at);
    s.list.Build({&s.root}, glm::vec3(0.0f), {0, 0, 1}, &viewProjection);

    std::vector<float> seen;
    for (const DrawGroup& g : s.list.Opaque())
        for (uint32_t i = g.first; i < g.first + g.count; ++i) seen.push_back(s.Position(i).x);
    std::vector<float> want;
    for (const auto& c : cases)
        if (c.seen) want.push_back(c.at.x);
    std::sort(seen.begin(), seen.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(seen, want);
    uint32_t casting = 0;
    for (const DrawGroup& g : s.list.MovingCasters()) casting += g.count;
    EXPECT_EQ(casting, 5u);
}

TEST(DrawList, CastersThatKeepStillMoveToTheStillMapAndLeaveItWhenTheyMove) {
    Scene s;
    for (int i = 0; i < 8; ++i) Drawn(s.root, "Desk" + std::to_string(i), "cube", "wood", {float(i), 0, 3});
    SceneNode& fan = Drawn(s.root, "Fan", "sphere", "metal", {0, 3, 3});
    auto count = [](const std::vector<DrawGroup>& groups) {
        uint32_t n = 0;
        for (const DrawGroup& g : groups) n += g.count;
        return n;
    };
    auto frame = [&](float fanAngle) {
        fan.SetLocalEulerAngles({0.0f, fanAngle, 0.0f});
        s.Build();
    };
    int changes = 0;
    for (int f = 0; f <= render::Settling::kSettleFrames; ++f) {
        frame(10.0f * f);
        changes += s.list.StillChanged();
    }
    // The desks settled and went into the still map at once, the turning fan stays out.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(s.list.StillChanged());
    EXPECT_EQ(count(s.list.StillCasters()), 8u);
    EXPECT_EQ(count(s.list.MovingCasters()), 1u);
    EXPECT_EQ(s.MeshOf(s.list.MovingCasters()[0]), "sphere.shadow");

    frame(500.0f);
    EXPECT_FALSE(s.list.StillChanged()) << "nothing still moved";

    // A desk moved: the still map is drawn again without it; one taken away does the same.
    s.root.Child(2)->SetLocalPosition({2.0f, 0.0f, 4.0f});
    frame(510.0f);
    EXPECT_TRUE(s.list.StillChanged());
    EXPECT_EQ(count(s.list.StillCasters()), 7u);
    EXPECT_EQ(count(s.list.MovingCasters()), 2u);
    frame(520.0f);
    EXPECT_FALSE(s.list.StillChanged());
    s.root.Child(5)->SetActive(false);
    frame(530.0f);
    EXPECT_TRUE(s.list.StillChanged());
    EXPECT_EQ(count(s.list.StillCasters()), 6u);
}

TEST(DrawList, SurfacesThatOnlyReceiveLightAreGroupsOfTheirOwnAfterTheRest) {
    Scene s;
    const std::map<std::string, bool> receives{{"carpet", true}, {"paint", true},   {"wood", false},
                                               {"sky", false},   {"screen", false}, {"matte", false}};
    float z = 0.0f;
    // One mesh for all, so only the material can split them.
    for (const auto& [material, only] : receives)
        Drawn(s.root, material, "cube", material, {0, 0, z += 1.0f});
    s.Build();
    bool receiversBegun = false;
    uint32_t receivers = 0;
    for (const DrawGroup& g : s.list.Opaque()) {
        receiversBegun = receiversBegun || g.receivesOnly;
        EXPECT_EQ(g.receivesOnly, receiversBegun) << "a group that takes more light after the receivers";
        for (uint32_t i = g.first; i < g.first + g.count; ++i) {
            const float at = s.Position(i).z;
            const auto material = std::next(receives.begin(), static_cast<long>(at) - 1);
            EXPECT_EQ(g.receivesOnly, material->second) << material->first;
        }
        if (g.receivesOnly) receivers += g.count;
    }
    EXPECT_EQ(receivers, 2u);
}

// What a node is drawn with follows its names as they stand, whichever library draws it: a name
// renamed, a name the library learns later, a library whose indices differ from another's.
TEST(DrawList, ANodeDrawsWhatItIsNamedNowInEachLibrary) {
    Process process(MakeTestServices(1));
    Scene s;
    SceneNode& node = Drawn(s.root, "Thing", "sphere", "wood", {0, 0, 0});
    auto drawn = [](Scene& in, SceneNode& root) {
        in.list.Build({&root}, {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f});
        const std::vector<DrawGroup>& groups =
            in.list.Opaque().empty() ? in.list.Transparent() : in.list.Opaque();
        if (groups.size() != 1) return std::string("?");
        const bool magenta = in.list.Instances()[0].colour == glm::vec4(1.0f, 0.0f, 1.0f, 1.0f);
        return in.MeshOf(groups[0]) + "/" + in.MaterialOf(groups[0]) + (magenta ? " magenta" : "");
    };
    // A library that knows "teapot" from the start, so that its later indices are not the other's.
    Scene other;
    other.meshes.Add("teapot", render::Sphere(4, 8));

    EXPECT_EQ(drawn(s, s.root), "sphere/wood");
    node.render.mesh = "cylinder";
    node.render.material = "glass";
    EXPECT_EQ(drawn(s, s.root), "cylinder/glass");
    node.render.material.clear();
    EXPECT_EQ(drawn(s, s.root), "cylinder/matte");

    node.render.mesh = std::string("teapot");
    EXPECT_EQ(drawn(s, s.root), "cube/matte magenta");
    EXPECT_EQ(drawn(other, s.root), "teapot/matte");
    s.meshes.Add("spout", render::Cylinder(6));
    s.meshes.Add("teapot", render::Capsule());
    EXPECT_EQ(drawn(s, s.root), "teapot/matte");
    EXPECT_EQ(drawn(other, s.root), "teapot/matte");
    node.render.mesh = "spout";
    EXPECT_EQ(drawn(other, s.root), "cube/matte magenta");
    EXPECT_EQ(drawn(s, s.root), "spout/matte");
}
