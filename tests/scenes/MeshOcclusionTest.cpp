#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/Library.h"
#include "scenes/art/MeshOcclusion.h"
#include "scenes/art/OfficeMeshes.h"

using namespace df::game;

// The shade baked into the furniture's corners: dark where parts and the floor close in, untouched
// in the open, and never a change to whose colour a surface wears.
namespace {

// Each case compares two corners of one part, so only the baked shade can tell them apart.
// The corner of the mesh nearest to a point among those facing roughly the given way.
const df::render::MeshVertex& Corner(const df::render::MeshData& mesh, glm::vec3 at, glm::vec3 facing) {
    const df::render::MeshVertex* best = &mesh.vertices.front();
    float nearest = INFINITY;
    for (const df::render::MeshVertex& v : mesh.vertices) {
        if (glm::dot(v.normal, facing) < 0.8f) continue;
        const float d = glm::length(v.position - at);
        if (d < nearest) {
            nearest = d;
            best = &v;
        }
    }
    return *best;
}

int Light(const df::render::MeshVertex& v) {
    return v.tint[0] + v.tint[1] + v.tint[2];
}

}  // namespace

TEST(MeshOcclusion, FurnitureIsDarkerWhereItMeetsTheFloorAndWherePartsCloseIn) {
    df::render::MeshLibrary meshes;
    art::AddOfficeMeshes(meshes);
    const glm::vec3 up{0, 1, 0}, down{0, -1, 0}, front{0, 0, -1}, left{-1, 0, 0};
    const struct {
        const char* mesh;
        glm::vec3 darkAt, darkFacing, lightAt, lightFacing;
    } cases[] = {
        // The desk top's underside over the drawers against its upper face far from them.
        {"desk", {0.66f, 0.72f, 0.31f}, down, {-0.66f, 0.77f, 0.31f}, up},
        // A plain wall at the floor and high up.
        {"room_wall", {0.0f, 0.0f, -0.5f}, front, {0.0f, 1.0f, -0.5f}, front},
        // The bottom of a bookshelf's side and its top.
        {"bookshelf", {-0.45f, 0.0f, 0.17f}, left, {0.45f, 1.8f, 0.17f}, up},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mesh);
        const int id = meshes.Find(c.mesh);
        ASSERT_NE(id, df::render::MeshLibrary::kNone);
        const df::render::MeshData& mesh = meshes.Data(id);
        EXPECT_LT(Light(Corner(mesh, c.darkAt, c.darkFacing)),
                  Light(Corner(mesh, c.lightAt, c.lightFacing)) - 20);
    }
}

TEST(MeshOcclusion, APartAloneInTheAirKeepsItsTintsAndEveryCornerKeepsWhoseColourItWears) {
    const std::vector<df::render::ShapePart> alone{
        {df::render::Shape::Box, {0.0f, 2.0f, 0.0f}, glm::vec3(0.3f), {}, glm::vec3(0.8f), false}};
    df::render::MeshData mesh = df::render::BuildMesh(alone);
    const df::render::MeshData before = mesh;
    art::BakeOcclusion(mesh, alone, true, 0.25f);
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(mesh.vertices[i].tint[c], before.vertices[i].tint[c]);

    // Two boxes side by side on the floor: shaded, and the wearing flag (alpha) as it was.
    const std::vector<df::render::ShapePart> pair{
        {df::render::Shape::Box, {0.0f, 0.2f, 0.0f}, glm::vec3(0.4f), {}, glm::vec3(1.0f), true},
        {df::render::Shape::Box, {0.45f, 0.2f, 0.0f}, glm::vec3(0.4f), {}, glm::vec3(1.0f), false}};
    mesh = df::render::BuildMesh(pair);
    const df::render::MeshData built = mesh;
    art::BakeOcclusion(mesh, pair, true, 0.25f);
    int darker = 0;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        EXPECT_EQ(mesh.vertices[i].tint[3], built.vertices[i].tint[3]);
        EXPECT_LE(mesh.vertices[i].tint[0], built.vertices[i].tint[0]);
        if (mesh.vertices[i].tint[0] < built.vertices[i].tint[0]) ++darker;
    }
    EXPECT_GT(darker, 0);
}
