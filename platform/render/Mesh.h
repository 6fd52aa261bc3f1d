#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace df::render {

// One corner of a mesh. tint is an sRGB colour; its alpha says whose colour the surface wears:
// 255 multiplies the tint by the node's colour (and lets an emissive material glow), 0 keeps the
// tint as it is (the metal legs of a wooden desk, the dark bezel of a monitor).
struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    uint8_t tint[4] = {255, 255, 255, 255};
};

// Triangles with outward normals, wound counter-clockwise seen from outside.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    // Adds another mesh moved by transform; tint replaces the parts' tints (alpha as above).
    void Append(const MeshData& part, const glm::mat4& transform, glm::vec4 tint, bool wearsNodeColour);
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;
};

// The base shapes. Each fits the unit cube centred at the origin, except the plane, which is 1 x 1
// in XZ at y = 0 facing up.
// A box whose edges are rounded with the given radius (0 gives sharp edges with flat faces).
MeshData RoundedBox(float radius = 0.03f, int cornerSegments = 2);
// The same at a size in metres, rounded by radius metres.
MeshData RoundedBoxOfSize(glm::vec3 size, float radius, int cornerSegments = 2);
// Standing along Y, radius 0.5.
MeshData Cylinder(int segments = 20);
MeshData Sphere(int rings = 10, int segments = 20);
// A cylinder with domed ends: radius 0.5 across, ends 0.25 high.
MeshData Capsule(int rings = 4, int segments = 20);
MeshData Plane();
// A surface of revolution about Y through outline points (radius, height), bottom up. Normals follow
// the outline; a point given twice is a crease (a shoe's sole), a point on the axis closes that end.
MeshData Lathe(const std::vector<glm::vec2>& outline, int segments);
// An open tube along Y, radius 0.5 at the top narrowing to 0.5 * bottomRatio at the bottom: a limb
// whose open ends hide inside the rounded joints it runs between.
MeshData Tube(float bottomRatio, int segments);

// The shapes a named mesh is made of, so scenes can describe a desk without knowing about GPUs.
// Round shapes get fewer sides the smaller they are.
enum class Shape { Box, RoundedBox, Cylinder, Sphere, Capsule, Plane };

struct ShapePart {
    Shape shape = Shape::Box;
    glm::vec3 centre{0.0f};
    glm::vec3 size{1.0f};
    glm::vec3 rotationDegrees{0.0f};  // Euler angles as the scene's transforms take them
    glm::vec3 tint{1.0f};             // sRGB
    bool wearsNodeColour = true;
};

// Full is the mesh as made; Coarse the same parts for far off, where a rounding a few centimetres
// wide falls within a pixel or two: rounded boxes come out sharp and round shapes get about half
// their sides.
enum class Detail { Full, Coarse };
MeshData BuildMesh(const std::vector<ShapePart>& parts, Detail detail = Detail::Full);

}  // namespace df::render
