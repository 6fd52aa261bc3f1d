#include <gtest/gtest.h>

#include "platform/render/Library.h"
#include "platform/render/Mesh.h"

using namespace df::render;

namespace {

// Every triangle turns counter-clockwise seen from the side its normals point to, and normals are
// unit length: the renderer culls by winding and lights by normal, so either fault shows as holes
// or black faces.
void ExpectWellFormed(const MeshData& m, const std::string& name) {
    ASSERT_FALSE(m.indices.empty()) << name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    for (const MeshVertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << name;
    int facingOut = 0, facingIn = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size()) << name;
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-7f) continue;  // the poles of a sphere
        const float d = glm::dot(face, a.normal + b.normal + c.normal);
        (d > 0.0f ? facingOut : facingIn)++;
    }
    EXPECT_GT(facingOut, 0) << name;
    EXPECT_EQ(facingIn, 0) << name;
}

}  // namespace

TEST(Mesh, BaseMeshesFitTheUnitCubeWithOutwardNormalsAndWinding) {
    const MeshLibrary library;
    const struct {
        const char* name;
        glm::vec3 lo, hi;
    } cases[] = {
        {"cube", glm::vec3(-0.5f), glm::vec3(0.5f)},     {"box", glm::vec3(-0.5f), glm::vec3(0.5f)},
        {"cylinder", glm::vec3(-0.5f), glm::vec3(0.5f)}, {"sphere", glm::vec3(-0.5f), glm::vec3(0.5f)},
        {"capsule", glm::vec3(-0.5f), glm::vec3(0.5f)},  {"plane", {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
    };
    for (const auto& c : cases) {
        const int id = library.Find(c.name);
        ASSERT_NE(id, MeshLibrary::kNone) << c.name;
        const MeshData& m = library.Data(id);
        ExpectWellFormed(m, c.name);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(m.BoundsMin()[axis], c.lo[axis], 1e-4f) << c.name << " axis " << axis;
            EXPECT_NEAR(m.BoundsMax()[axis], c.hi[axis], 1e-4f) << c.name << " axis " << axis;
        }
        // Closed shapes: every normal points away from the centre.
        if (std::string(c.name) != "plane") {
            for (const MeshVertex& v : m.vertices) EXPECT_GT(glm::dot(v.normal, v.position), 0.0f) << c.name;
        }
    }
}

TEST(Mesh, RoundedEdgesStayRoundAtAnySizeAndSmooth) {
    const MeshData slab = RoundedBoxOfSize({1.4f, 0.05f, 0.7f}, 0.01f);
    ExpectWellFormed(slab, "slab");
    EXPECT_NEAR(slab.BoundsMax().x, 0.7f, 1e-5f);
    EXPECT_NEAR(slab.BoundsMax().y, 0.025f, 1e-5f);
    // Where two faces meet, both give the same point the same normal: no seam of light.
    for (const MeshVertex& a : slab.vertices)
        for (const MeshVertex& b : slab.vertices)
            if (glm::length(a.position - b.position) < 1e-6f) {
                EXPECT_LT(glm::length(a.normal - b.normal), 1e-4f);
            }
}

TEST(Mesh, PartsKeepTheirPlaceTintAndWhoseColourTheyWear) {
    const MeshData m = BuildMesh({
        {Shape::Box, {0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 1.0f}, {}, {1.0f, 1.0f, 1.0f}, true},
        {Shape::Cylinder,
         {0.8f, 1.2f, 0.0f},
         {0.1f, 0.4f, 0.1f},
         {0.0f, 0.0f, 90.0f},
         {0.2f, 0.4f, 0.6f},
         false},
    });
    ExpectWellFormed(m, "built");
    // The box stands on the floor; the cylinder lies along X, turned by its Euler angles.
    EXPECT_NEAR(m.BoundsMin().y, 0.0f, 1e-5f);
    EXPECT_NEAR(m.BoundsMax().x, 1.0f, 1e-5f);
    EXPECT_NEAR(m.BoundsMax().y, 1.25f, 1e-5f);
    int wearing = 0, own = 0;
    for (const MeshVertex& v : m.vertices) {
        if (v.tint[3] == 255) {
            ++wearing;
            EXPECT_EQ(v.tint[0], 255);
        } else {
            ++own;
            EXPECT_EQ(v.tint[3], 0);
            EXPECT_EQ(v.tint[0], 51);
            EXPECT_EQ(v.tint[2], 153);
            EXPECT_GT(v.position.x, 0.5f);
        }
    }
    EXPECT_GT(wearing, 0);
    EXPECT_GT(own, 0);
}
