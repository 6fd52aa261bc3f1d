/*
 * Exercises how a draw list folds nodes that have stopped changing into one merged mesh and keeps
 * drawing the rest as instanced groups. A test fills a small scene, builds the list frame after
 * frame until the nodes have settled, then changes something and builds again. Results are read
 * from three places: the instances left in the groups, the triangles in the merged mesh, and the
 * batch's version, which tells a fresh merge from a kept one. Settling is counted in built frames,
 * so a change shows only after another Frame call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneNode.h"
#include "platform/render/DrawList.h"
#include "platform/render/Settling.h"

using namespace df;
using render::DrawGroup;

namespace {

// A scene with its own mesh and material libraries and the draw list under test. The list is
// constructed from references to both libraries, and members are initialised in declaration order,
// so they must stay declared above it.
struct Room {
    render::MeshLibrary meshes;
    render::MaterialLibrary materials;
    render::DrawList list{meshes, materials};
    SceneNode root{"Root"};
    glm::mat4 viewProjection{1.0f};
    // When set, Frame looks from the origin and hands the list viewProjection; eye is then
    // ignored. When clear, viewProjection is unused.
    bool culled = false;
    glm::vec3 eye{0.0f, 0.0f, -10.0f};

    // Nodes become children of root in the order they are added, which is how tests reach them
    // later through root.Child(i).
    SceneNode& Add(const std::string& name, const std::string& mesh, const std::string& material,
                   glm::vec3 at, glm::vec4 colour = glm::vec4(1.0f)) {
        SceneNode& n = root.AddChild(name);
        n.SetLocalPosition(at);
        n.render = {mesh, material, colour};
        return n;
    }
    void Frame() {
        if (culled)
            list.Build({&root}, glm::vec3(0.0f), {0, 0, 1}, &viewProjection);
        else
            list.Build({&root}, eye, {0.0f, 0.0f, 1.0f});
    }
    // The bound is inclusive, so this builds kSettleFrames + 1 frames: one in which the list first
    // meets the nodes, then kSettleFrames in which they are unchanged.
    void Settle() {
        for (int f = 0; f <= render::Settling::kSettleFrames; ++f) Frame();
    }
    // Counts instances rather than groups, so two desks sharing one group add 2. Nodes drawn
    // through the merged mesh are not included, which lets tests check that a node is in one place
    // or the other.
    uint32_t InGroups() const {
        uint32_t n = 0;
        for (const auto* groups : {&list.Opaque(), &list.Transparent()})
            for (const DrawGroup& g : *groups) n += g.count;
        return n;
    }
    // Covers the whole index buffer, including members that are currently out of view.
    size_t BatchTriangles() const { return list.Batch().Indices().size() / 3; }
    size_t Triangles(const std::string& mesh) const {
        return meshes.Data(meshes.Find(mesh)).indices.size() / 3;
    }
};

}  // namespace

TEST(StaticBatch, WhatStaysPutIsMergedOnceAndNothingIsDrawnTwice) {
    Room o;
    o.Add("Floor", "plane", "carpet", {0, 0, 0});
    for (int i = 0; i < 4; ++i) o.Add("Desk" + std::to_string(i), "cube", "wood", {float(i), 0.5f, 3});
    SceneNode& fan = o.Add("Fan", "sphere", "metal", {0, 3, 3});
    const size_t still = o.Triangles("plane") + 4 * o.Triangles("cube");
    int merges = 0;
    // Goes five frames past settling so that a second, needless merge would be counted too.
    for (int f = 0; f <= render::Settling::kSettleFrames + 5; ++f) {
        // A new angle every frame keeps the fan from ever settling.
        fan.SetLocalEulerAngles({0.0f, 10.0f * f, 0.0f});
        const uint32_t version = o.list.Batch().Version();
        o.Frame();
        merges += o.list.Batch().Version() != version;
        // Each node exactly once, in a group or in the merged mesh, on the merging frame too.
        const size_t merged = o.BatchTriangles() / o.Triangles("cube");
        // Six nodes in all: before the merge the groups hold all 6, afterwards the floor and four
        // desks are the 5 in the mesh and the fan is the 1 left.
        EXPECT_EQ(o.InGroups() + (merged > 0 ? 5u : 0u), 6u) << "frame " << f;
    }
    EXPECT_EQ(merges, 1);
    EXPECT_EQ(o.BatchTriangles(), still);
    ASSERT_EQ(o.list.Opaque().size(), 1u);
    EXPECT_EQ(o.meshes.Name(o.list.Opaque()[0].mesh), "sphere");
    // The fan still casts its shadow from its own instance, the desks from the still map.
    uint32_t stillCasters = 0;
    for (const DrawGroup& g : o.list.StillCasters()) stillCasters += g.count;
    // Four and not five: the floor is merged as well but casts no shadow.
    EXPECT_EQ(stillCasters, 4u);
}

TEST(StaticBatch, MergedCornersAreInTheWorldWithTheNodesColourAndFloorsLast) {
    Room o;
    o.Add("Floor", "plane", "carpet", {0, 0, 0});
    SceneNode& desk = o.Add("Desk", "cube", "wood", {2, 0.5f, 6}, {0.5f, 0.25f, 1.0f, 1.0f});
    // Uneven scale together with a turn shows that positions take the full transform and that
    // normals are brought back to unit length.
    desk.SetLocalScale({2.0f, 1.0f, 1.0f});
    desk.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    o.Add("Near", "cube", "wood", {0, 0.5f, 1});
    o.Settle();
    const std::vector<render::BatchVertex>& v = o.list.Batch().Vertices();
    const size_t cube = o.meshes.Data(o.meshes.Find("cube")).vertices.size();
    ASSERT_EQ(v.size(), 2 * cube + o.meshes.Data(o.meshes.Find("plane")).vertices.size());
    // The nearer cube first, then the desk, the floor that only receives shadows last.
    EXPECT_NEAR(v[0].corner.position.z, 1.0f, 0.51f);
    glm::vec3 lo(1e9f), hi(-1e9f);
    // The nearer cube fills the first block of vertices, so the desk's are the second block, from
    // cube up to 2 * cube.
    for (size_t i = cube; i < 2 * cube; ++i) {
        lo = glm::min(lo, v[i].corner.position);
        hi = glm::max(hi, v[i].corner.position);
        // The merged colour is the node's with red, green and blue squared: 0.5 becomes 0.25 and
        // 0.25 becomes 0.0625, while 1 stays 1.
        EXPECT_EQ(v[i].colour, glm::vec4(0.25f, 0.0625f, 1.0f, 1.0f));
        EXPECT_NEAR(glm::length(v[i].corner.normal), 1.0f, 1e-4f);
    }
    // Turned a quarter: its two metres run along Z.
    EXPECT_NEAR(lo.x, 1.5f, 1e-3f);
    // The desk sits at x = 2, z = 6. Its unscaled depth of 1 now spans x from 1.5 to 2.5, and its
    // width of 2 spans z from 5 to 7.
    EXPECT_NEAR(hi.x, 2.5f, 1e-3f);
    EXPECT_NEAR(lo.z, 5.0f, 1e-3f);
    EXPECT_NEAR(hi.z, 7.0f, 1e-3f);
    EXPECT_EQ(v.back().corner.position.y, 0.0f);
    EXPECT_EQ(v.back().corner.normal, glm::vec3(0, 1, 0));
}

TEST(StaticBatch, MergedAgainWhenAMemberMovesOrGoesOrANewOneSettles) {
    Room o;
    for (int i = 0; i < 3; ++i) o.Add("Desk" + std::to_string(i), "cube", "wood", {float(i), 0.5f, 3});
    o.Settle();
    const size_t cube = o.Triangles("cube");
    ASSERT_EQ(o.BatchTriangles(), 3 * cube);

    // Three kinds of change follow, one per frame, and each takes its desk out of the mesh in the
    // very next build, without waiting for anything to settle.
    o.root.Child(0)->SetLocalPosition({0.0f, 0.5f, 4.0f});
    o.Frame();
    EXPECT_EQ(o.BatchTriangles(), 2 * cube) << "a moved desk leaves at once";
    EXPECT_EQ(o.InGroups(), 1u);
    o.root.Child(1)->SetActive(false);
    o.Frame();
    EXPECT_EQ(o.BatchTriangles(), cube) << "so does one taken away";
    o.root.Child(2)->render.color = {0.0f, 1.0f, 0.0f, 1.0f};
    o.Frame();
    EXPECT_EQ(o.BatchTriangles(), 0u) << "a new colour too (the city's at dusk)";
    // The moved and the recoloured desk are drawn on their own; the inactive one is drawn nowhere.
    EXPECT_EQ(o.InGroups(), 2u);
    SceneNode& bought = o.Add("Bought", "cube", "wood", {5, 0.5f, 3});
    o.Settle();
    // The moved and the changed desk wait longer to come back (they changed after being
    // merged); the bought one joins when it settles.
    EXPECT_EQ(o.BatchTriangles(), cube);
    // Long enough for the extended wait of the two desks that had changed after being merged.
    for (int f = 0; f < 4 * render::Settling::kSettleFrames; ++f) o.Frame();
    EXPECT_EQ(o.BatchTriangles(), 3 * cube);
    const std::vector<render::BatchVertex>& v = o.list.Batch().Vertices();
    // One of the three merged cubes is green, so a third of the vertices must be. Zeros and ones
    // come through the squaring of colours unchanged, so exact comparison works.
    EXPECT_EQ(std::count_if(v.begin(), v.end(),
                            [](const render::BatchVertex& b) { return b.colour == glm::vec4(0, 1, 0, 1); }),
              static_cast<long>(v.size() / 3));
    bought.render.mesh = "sphere";
    o.Frame();
    EXPECT_EQ(o.BatchTriangles(), 2 * cube) << "and a new mesh";
    EXPECT_EQ(o.InGroups(), 1u);
}

TEST(StaticBatch, GlassCodeAndWhatIsOutOfViewStayOut) {
    Room o;
    o.culled = true;
    o.viewProjection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 50.0f) *
                       glm::lookAt(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    o.Add("Pane", "cube", "glass", {0, 0, 5});
    o.Add("Screen", "cube", "screen_code", {1, 0, 5});
    o.Add("Behind", "cube", "wood", {0, 0, -5});
    o.Add("Desk", "cube", "wood", {-1, 0, 5});
    o.Settle();
    EXPECT_EQ(o.BatchTriangles(), o.Triangles("cube")) << "only the desk in view";
    // The pane and the code screen, both in view but never merged; the cube behind the camera is
    // in neither place.
    EXPECT_EQ(o.InGroups(), 2u);

    // Turning away keeps the merged mesh as it is instead of merging at every turn.
    const uint32_t version = o.list.Batch().Version();
    // Multiplying on the right turns the world half round before the camera sees it, so the cube
    // at z = -5 lands at z = 5 in view and the other three go behind.
    o.viewProjection =
        o.viewProjection * glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), glm::vec3(0, 1, 0));
    o.Frame();
    EXPECT_EQ(o.list.Batch().Version(), version);
    EXPECT_EQ(o.InGroups(), 1u) << "what came into view is drawn on its own until it settles there";
}

TEST(StaticBatch, SurfacesThatOnlyReceiveLightAreTheMeshesLastPart) {
    Room o;
    // Told apart by colour; the nearest first, so depth order alone would mix the two kinds.
    o.Add("Wall", "cube", "paint", {0, 1, 1}, {1, 0, 0, 1});
    o.Add("Desk", "cube", "wood", {1, 0.5f, 2}, {0, 1, 0, 1});
    o.Add("Floor", "plane", "carpet", {0, 0, 3}, {1, 0, 0, 1});
    o.Add("Sky", "plane", "sky", {0, 2, 4}, {0, 1, 0, 1});
    o.Add("Lamp", "cube", "lamp", {2, 2, 5}, {0, 1, 0, 1});
    o.Settle();
    const render::StaticBatch& batch = o.list.Batch();
    // The wall and the floor, given red 1 so the index loop can recognise them; the desk, sky and
    // lamp have red 0.
    const size_t receivers = o.Triangles("cube") + o.Triangles("plane");
    // Three cubes and two planes: receivers is one of each, so twice that plus one more cube.
    ASSERT_EQ(o.BatchTriangles(), 2 * receivers + o.Triangles("cube"));
    // ReceiversFirst is a position in the index buffer, not a triangle number, hence the factor of
    // 3.
    EXPECT_EQ(batch.ReceiversFirst(), batch.Indices().size() - 3 * receivers);
    for (size_t i = 0; i < batch.Indices().size(); ++i)
        EXPECT_EQ(batch.Vertices()[batch.Indices()[i]].colour.r, i >= batch.ReceiversFirst() ? 1.0f : 0.0f)
            << "index " << i;

    Room plain;
    plain.Add("Desk", "cube", "wood", {1, 0.5f, 2});
    plain.Settle();
    // With no receivers the last part is empty and starts at the end of the buffer.
    EXPECT_EQ(plain.list.Batch().ReceiversFirst(), plain.list.Batch().Indices().size());
}

TEST(StaticBatch, WhatStandsFarIsMergedWithItsCoarseLevelUntilTheCameraComesNear) {
    Room o;
    o.meshes.SetCoarseMesh(o.meshes.Find("cube"), o.meshes.Find("box"));
    o.Add("Desk", "cube", "wood", {0, 0.5f, 3});
    o.Settle();
    const size_t coarse = o.Triangles("box"), full = o.Triangles("cube");
    // Triangle counts are how the steps below tell the levels apart, so the two meshes must
    // differ.
    ASSERT_LT(coarse, full);
    EXPECT_EQ(o.BatchTriangles(), coarse) << "thirteen metres off";
    // Metres from the desk, and the level it is merged with after the camera stops there: each
    // bound is crossed back half a metre further on, so a camera resting near one merges once.
    const struct {
        float metres;
        size_t triangles;
        // The steps run in order on one room, so the level held from the step before matters: 5.7
        // metres gives coarse when coming from afar but full when coming from 5.0.
        bool mergedAgain;
    } steps[] = {{5.7f, coarse, false},
                 {5.0f, full, true},
                 {5.7f, full, false},
                 {6.2f, coarse, true},
                 {5.7f, coarse, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.metres);
        // Places the camera straight in front of the desk at z = 3, so 5.0 metres puts the eye at
        // z = -2.
        o.eye = {0.0f, 0.5f, 3.0f - step.metres};
        const uint32_t version = o.list.Batch().Version();
        // A single build is enough: the level changes at once, with no new settling.
        o.Frame();
        EXPECT_EQ(o.BatchTriangles(), step.triangles);
        EXPECT_EQ(o.list.Batch().Version() != version, step.mergedAgain);
        EXPECT_EQ(o.InGroups(), 0u) << "a change of level keeps the desk merged";
    }
}
