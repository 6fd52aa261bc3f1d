#include "scenes/art/OfficeMeshes.h"

#include <cmath>

#include "platform/render/Library.h"
#include "scenes/art/EmployeeMeshes.h"
#include "scenes/art/FarMeshes.h"
#include "scenes/art/FloorMeshes.h"
#include "scenes/art/MeshOcclusion.h"
#include "scenes/art/OutsideMeshes.h"

namespace df::game {

namespace art {

namespace {

using df::render::Shape;
using df::render::ShapePart;
using Parts = std::vector<ShapePart>;

const glm::vec3 kSteel{0.32f, 0.33f, 0.35f};
const glm::vec3 kDarkPlastic{0.10f, 0.10f, 0.11f};
const glm::vec3 kAluminium{0.72f, 0.73f, 0.75f};
const glm::vec3 kWhite{0.93f, 0.93f, 0.91f};

ShapePart Wearing(Shape shape, glm::vec3 centre, glm::vec3 size, float shade = 1.0f) {
    return {shape, centre, size, {}, glm::vec3(shade), true};
}

ShapePart Own(Shape shape, glm::vec3 centre, glm::vec3 size, glm::vec3 colour, glm::vec3 rotation = {}) {
    return {shape, centre, size, rotation, colour, false};
}

Parts Desk() {
    Parts p{Wearing(Shape::RoundedBox, {0.0f, 0.745f, 0.0f}, {1.4f, 0.05f, 0.7f})};
    for (float x : {-0.64f, 0.64f})
        for (float z : {-0.29f, 0.29f})
            p.push_back(Own(Shape::Cylinder, {x, 0.36f, z}, {0.045f, 0.72f, 0.045f}, kSteel));
    // The panel on the side the camera sees, and a drawer unit under the right half.
    p.push_back(Wearing(Shape::Box, {0.0f, 0.5f, -0.3f}, {1.22f, 0.36f, 0.02f}, 0.8f));
    p.push_back(Wearing(Shape::RoundedBox, {0.42f, 0.36f, 0.02f}, {0.4f, 0.62f, 0.56f}, 0.88f));
    for (float y : {0.2f, 0.4f, 0.58f})
        p.push_back(Own(Shape::Box, {0.42f, y, -0.265f}, {0.12f, 0.02f, 0.02f}, kAluminium));
    return p;
}

// shadow: the plainer chair drawn into the sun's map, sharp-edged and on no wheels, which a seated
// person turns with every frame.
Parts Chair(bool shadow = false) {
    const Shape padded = shadow ? Shape::Box : Shape::RoundedBox;
    Parts p{Wearing(padded, {0.0f, 0.47f, 0.0f}, {0.5f, 0.09f, 0.48f}),
            Wearing(padded, {0.0f, 0.84f, -0.23f}, {0.48f, 0.56f, 0.08f}),
            Own(Shape::Box, {0.0f, 0.6f, -0.2f}, {0.05f, 0.2f, 0.03f}, kDarkPlastic),
            Own(Shape::Cylinder, {0.0f, 0.27f, 0.0f}, {0.06f, 0.36f, 0.06f}, kSteel)};
    for (int i = 0; i < 5; ++i) {
        const float a = static_cast<float>(i) * 72.0f;
        const float r = glm::radians(a);
        p.push_back(Own(Shape::Box, {0.14f * std::sin(r), 0.07f, 0.14f * std::cos(r)}, {0.05f, 0.035f, 0.3f},
                        kDarkPlastic, {0.0f, a, 0.0f}));
        if (!shadow)
            p.push_back(Own(Shape::Sphere, {0.28f * std::sin(r), 0.03f, 0.28f * std::cos(r)},
                            glm::vec3(0.06f), kDarkPlastic));
    }
    return p;
}

Parts Keyboard() {
    Parts p{Wearing(Shape::Box, {0.0f, -0.2f, 0.0f}, {1.0f, 0.6f, 1.0f})};
    for (int row = 0; row < 4; ++row)
        p.push_back(Own(Shape::Box, {-0.04f, 0.3f, -0.33f + 0.21f * static_cast<float>(row)},
                        {0.84f, 0.4f, 0.16f}, {0.78f, 0.78f, 0.80f}));
    p.push_back(Own(Shape::Box, {0.45f, 0.3f, 0.0f}, {0.06f, 0.4f, 0.8f}, {0.78f, 0.78f, 0.80f}));
    return p;
}

Parts Monitor() {
    // In a cube scaled 0.6 x 0.4 x 0.05 m: the stand reaches down 0.28 m, to the desk top.
    return {Own(Shape::Box, {0.0f, 0.0f, -0.15f}, {1.0f, 1.0f, 0.7f}, kDarkPlastic),
            Wearing(Shape::Box, {0.0f, 0.02f, 0.2f}, {0.93f, 0.88f, 0.2f}),
            Own(Shape::Box, {0.0f, -0.55f, -0.6f}, {0.12f, 0.5f, 1.0f}, kDarkPlastic),
            Own(Shape::Box, {0.0f, -0.68f, -0.2f}, {0.45f, 0.05f, 3.4f}, kDarkPlastic)};
}

Parts Fan() {
    Parts p{Own(Shape::Cylinder, {0.0f, 0.15f, 0.0f}, {0.03f, 0.3f, 0.03f}, kSteel),
            Wearing(Shape::Cylinder, {0.0f, -0.03f, 0.0f}, {0.22f, 0.12f, 0.22f})};
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * 90.0f;
        const float r = glm::radians(a);
        p.push_back(Own(Shape::Box, {0.4f * std::sin(r), -0.05f, 0.4f * std::cos(r)}, {0.13f, 0.015f, 0.6f},
                        {0.52f, 0.38f, 0.26f}, {0.0f, a, 0.0f}));
    }
    return p;
}

Parts Board() {
    // A whiteboard on two legs; its face, with the week's notes pinned to it, looks toward -Z.
    Parts p{Wearing(Shape::Box, {0.0f, 0.72f, 0.0f}, {0.94f, 0.5f, 0.4f}),
            Own(Shape::Box, {0.0f, 0.72f, 0.05f}, {1.0f, 0.54f, 0.45f}, kAluminium),
            Own(Shape::Box, {0.0f, 0.45f, -0.4f}, {0.8f, 0.02f, 0.6f}, kAluminium)};
    for (float x : {-0.46f, 0.46f}) {
        p.push_back(Own(Shape::Box, {x, 0.25f, 0.0f}, {0.04f, 0.5f, 0.4f}, kAluminium));
        p.push_back(Own(Shape::Box, {x, 0.01f, 0.0f}, {0.06f, 0.02f, 4.0f}, kSteel));
    }
    const glm::vec3 notes[] = {
        {0.98f, 0.86f, 0.35f}, {0.95f, 0.55f, 0.65f}, {0.55f, 0.85f, 0.60f}, {0.50f, 0.75f, 0.95f}};
    for (int i = 0; i < 8; ++i) {
        const float x = -0.33f + 0.22f * static_cast<float>(i % 4);
        const float y = 0.86f - 0.2f * static_cast<float>(i / 4);
        p.push_back(Own(Shape::Box, {x, y, -0.22f}, {0.12f, 0.07f, 0.1f}, notes[(i * 3) % 4]));
    }
    // Two lines drawn across the board.
    p.push_back(Own(Shape::Box, {-0.1f, 0.6f, -0.21f}, {0.6f, 0.008f, 0.05f}, {0.2f, 0.3f, 0.6f}));
    p.push_back(Own(Shape::Box, {0.05f, 0.57f, -0.21f}, {0.5f, 0.008f, 0.05f}, {0.7f, 0.2f, 0.2f}));
    return p;
}

Parts WaterCooler() {
    return {Own(Shape::Box, {0.0f, 0.3f, 0.0f}, {0.92f, 0.6f, 0.92f}, kWhite),
            Own(Shape::Box, {0.0f, 0.2f, -0.47f}, {0.6f, 0.2f, 0.02f}, {0.80f, 0.80f, 0.80f}),
            Own(Shape::Box, {-0.18f, 0.5f, -0.5f}, {0.1f, 0.04f, 0.1f}, {0.2f, 0.35f, 0.85f}),
            Own(Shape::Box, {0.18f, 0.5f, -0.5f}, {0.1f, 0.04f, 0.1f}, {0.85f, 0.2f, 0.2f}),
            Own(Shape::Cylinder, {0.0f, 0.62f, 0.0f}, {0.4f, 0.04f, 0.4f}, kWhite),
            Wearing(Shape::Capsule, {0.0f, 0.8f, 0.0f}, {0.8f, 0.34f, 0.8f})};
}

Parts Table() {
    Parts p{Wearing(Shape::Box, {0.0f, 0.96f, 0.0f}, {1.0f, 0.08f, 1.0f})};
    for (float x : {-0.45f, 0.45f})
        for (float z : {-0.38f, 0.38f})
            p.push_back(Own(Shape::Cylinder, {x, 0.46f, z}, {0.02f, 0.92f, 0.05f}, kSteel));
    return p;
}

Parts Wall() {
    // A partition: a solid panel to desk height, then a frame for the glass the scene sets in it,
    // so the room behind can be seen.
    const glm::vec3 frame{0.55f, 0.52f, 0.5f};
    return {Wearing(Shape::Box, {0.0f, 0.21f, 0.0f}, {1.0f, 0.42f, 1.0f}),
            Own(Shape::Box, {0.0f, 0.02f, 0.0f}, {1.0f, 0.04f, 1.3f}, {0.35f, 0.32f, 0.3f}),
            Own(Shape::Box, {0.0f, 0.43f, 0.0f}, {1.0f, 0.02f, 1.4f}, frame),
            Own(Shape::Box, {0.0f, 0.99f, 0.0f}, {1.0f, 0.02f, 1.4f}, frame),
            Own(Shape::Box, {-0.495f, 0.5f, 0.0f}, {0.01f, 1.0f, 1.4f}, frame),
            Own(Shape::Box, {0.495f, 0.5f, 0.0f}, {0.01f, 1.0f, 1.4f}, frame)};
}

Parts Plant() {
    Parts p{Own(Shape::Cylinder, {0.0f, 0.17f, 0.0f}, {0.34f, 0.34f, 0.34f}, {0.66f, 0.36f, 0.24f}),
            Own(Shape::Cylinder, {0.0f, 0.345f, 0.0f}, {0.3f, 0.02f, 0.3f}, {0.25f, 0.18f, 0.12f}),
            Own(Shape::Cylinder, {0.0f, 0.5f, 0.0f}, {0.03f, 0.35f, 0.03f}, {0.35f, 0.25f, 0.15f})};
    const glm::vec4 leaves[] = {{0.0f, 0.78f, 0.0f, 0.42f},
                                {0.14f, 0.65f, 0.06f, 0.3f},
                                {-0.13f, 0.66f, -0.05f, 0.3f},
                                {0.05f, 0.95f, -0.08f, 0.3f},
                                {-0.06f, 0.6f, 0.14f, 0.26f}};
    for (const glm::vec4& l : leaves)
        p.push_back(Wearing(Shape::Sphere, glm::vec3(l), glm::vec3(l.w, l.w * 0.9f, l.w)));
    return p;
}

Parts Lamp() {
    // Hangs close under the ceiling at the node, so it never stands between the camera and a head:
    // a canopy, a short cord and a frosted drum that glows.
    return {Own(Shape::Cylinder, {0.0f, -0.01f, 0.0f}, {0.1f, 0.02f, 0.1f}, kWhite),
            Own(Shape::Cylinder, {0.0f, -0.1f, 0.0f}, {0.012f, 0.18f, 0.012f}, kDarkPlastic),
            Own(Shape::Cylinder, {0.0f, -0.2f, 0.0f}, {0.1f, 0.04f, 0.1f}, kSteel),
            Wearing(Shape::Cylinder, {0.0f, -0.27f, 0.0f}, {0.34f, 0.1f, 0.34f})};
}

Parts FloorLamp() {
    // Stands on the floor at the node: a heavy foot, a pole and a drum shade that glows.
    return {Own(Shape::Cylinder, {0.0f, 0.015f, 0.0f}, {0.3f, 0.03f, 0.3f}, kDarkPlastic),
            Own(Shape::Cylinder, {0.0f, 0.72f, 0.0f}, {0.025f, 1.4f, 0.025f}, kSteel),
            Wearing(Shape::Cylinder, {0.0f, 1.48f, 0.0f}, {0.42f, 0.3f, 0.42f})};
}

Parts WindowFrame() {
    const glm::vec3 frame{0.96f, 0.96f, 0.95f};
    return {Own(Shape::Box, {0.0f, 0.48f, 0.0f}, {1.0f, 0.04f, 1.0f}, frame),
            Own(Shape::Box, {0.0f, -0.48f, 0.0f}, {1.0f, 0.04f, 1.0f}, frame),
            Own(Shape::Box, {0.48f, 0.0f, 0.0f}, {0.04f, 1.0f, 1.0f}, frame),
            Own(Shape::Box, {-0.48f, 0.0f, 0.0f}, {0.04f, 1.0f, 1.0f}, frame),
            Own(Shape::Box, {0.0f, 0.0f, 0.0f}, {0.025f, 1.0f, 0.8f}, frame),
            Own(Shape::Box, {0.0f, -0.5f, -0.6f}, {1.06f, 0.06f, 2.0f}, frame)};
}

Parts RoomWall() {
    // A plain wall, in rows that get closer toward the floor so the shade where it meets the
    // floor has corners to sit in.
    return {Wearing(Shape::Box, {0.0f, 0.02f, 0.0f}, {1.0f, 0.04f, 1.0f}),
            Wearing(Shape::Box, {0.0f, 0.08f, 0.0f}, {1.0f, 0.08f, 1.0f}),
            Wearing(Shape::Box, {0.0f, 0.21f, 0.0f}, {1.0f, 0.18f, 1.0f}),
            Wearing(Shape::Box, {0.0f, 0.65f, 0.0f}, {1.0f, 0.7f, 1.0f})};
}

Parts Bookshelf() {
    Parts p{Wearing(Shape::Box, {0.0f, 0.9f, 0.0f}, {0.9f, 1.8f, 0.34f})};
    const glm::vec3 spines[] = {{0.7f, 0.2f, 0.2f},
                                {0.2f, 0.4f, 0.7f},
                                {0.85f, 0.75f, 0.3f},
                                {0.25f, 0.55f, 0.3f},
                                {0.9f, 0.9f, 0.85f}};
    for (int shelf = 0; shelf < 4; ++shelf) {
        const float y = 0.12f + 0.43f * static_cast<float>(shelf);
        p.push_back(Own(Shape::Box, {0.0f, y + 0.27f, -0.16f}, {0.84f, 0.33f, 0.03f}, {0.2f, 0.15f, 0.1f}));
        for (int b = 0; b < 9; ++b) {
            const float h = 0.22f + 0.02f * static_cast<float>((b * 7 + shelf) % 4);
            p.push_back(Own(Shape::Box,
                            {-0.36f + 0.085f * static_cast<float>(b), y + h * 0.5f + 0.02f, -0.19f},
                            {0.07f, h, 0.24f}, spines[(b + shelf * 2) % 5]));
        }
    }
    return p;
}

Parts Sofa() {
    return {Wearing(Shape::RoundedBox, {0.0f, 0.25f, 0.0f}, {1.8f, 0.3f, 0.8f}),
            Wearing(Shape::RoundedBox, {0.0f, 0.6f, 0.32f}, {1.8f, 0.5f, 0.18f}),
            Wearing(Shape::RoundedBox, {-0.85f, 0.45f, 0.0f}, {0.18f, 0.3f, 0.8f}, 0.9f),
            Wearing(Shape::RoundedBox, {0.85f, 0.45f, 0.0f}, {0.18f, 0.3f, 0.8f}, 0.9f),
            Own(Shape::Box, {0.0f, 0.05f, 0.0f}, {1.7f, 0.1f, 0.7f}, kDarkPlastic)};
}

// Adds the mesh made of parts, with the far level the static batch merges in its place far from
// the camera. A piece that stands on the floor is shaded where its parts and the floor close in
// on it, reach being how far that is felt in the mesh's own units (metres, or the unit cube its
// node stretches); reach 0 is for pieces that do not stand.
int Add(df::render::MeshLibrary& library, const char* name, const Parts& parts, float reach,
        bool castsShadow = true, bool farLevel = true) {
    const bool standing = reach > 0.0f;
    df::render::MeshData mesh = df::render::BuildMesh(parts);
    df::render::MeshData far = FarLevel(parts, standing);
    if (standing) {
        BakeOcclusion(mesh, parts, true, reach);
        BakeOcclusion(far, parts, true, reach);
    }
    const size_t triangles = mesh.indices.size();
    const int id = library.Add(name, std::move(mesh), castsShadow);
    if (farLevel && far.indices.size() < triangles)
        library.SetCoarseMesh(id, library.Add(std::string(name) + ".far", std::move(far), castsShadow));
    return id;
}

}  // namespace

void AddOfficeMeshes(df::render::MeshLibrary& library) {
    using df::render::BuildMesh;
    Add(library, "desk", Desk(), 0.25f);
    library.SetShadowMesh(Add(library, "chair", Chair(), 0.15f),
                          library.Add("chair.shadow", BuildMesh(Chair(true))));
    Add(library, "keyboard", Keyboard(), 0.0f);
    Add(library, "monitor", Monitor(), 0.0f);
    library.Add("fan", BuildMesh(Fan()), false);
    Add(library, "board", Board(), 0.12f);
    Add(library, "water_cooler", WaterCooler(), 0.15f);
    Add(library, "table", Table(), 0.2f);
    Add(library, "wall", Wall(), 0.1f);
    Add(library, "room_wall", RoomWall(), 0.13f);
    Add(library, "plant", Plant(), 0.2f);
    Add(library, "lamp", Lamp(), 0.0f, false);
    Add(library, "floor_lamp", FloorLamp(), 0.2f);
    Add(library, "window_frame", WindowFrame(), 0.0f, false);
    Add(library, "bookshelf", Bookshelf(), 0.2f);
    // Its rounded cushions are what make it soft, and it stands nearest the office camera.
    Add(library, "sofa", Sofa(), 0.25f, true, false);
    AddEmployeeMeshes(library);
    AddFloorMeshes(library);
    // Last: the backdrop's plane must come after everything it lies behind.
    AddOutsideMeshes(library);
}

}  // namespace art

}  // namespace df::game
