#include "scenes/OfficeDecor.h"

#include <string>
#include <tuple>
#include <vector>

#include "platform/core/SceneNode.h"
#include "scenes/Decoration.h"
#include "scenes/OfficeOutside.h"

namespace df::game {

namespace {

struct Look {
    glm::vec4 wall;
    glm::vec4 floor;
    const char* floorMaterial;
};

// Office1 is a rented room with a worn carpet, Office2 has a pale oak floor and sage walls, Office3
// is bright and grey-blue with a conference room behind glass.
const Look kLooks[] = {
    {{0.86f, 0.82f, 0.72f, 1.0f}, {0.42f, 0.46f, 0.52f, 1.0f}, "carpet"},
    {{0.72f, 0.80f, 0.72f, 1.0f}, {0.80f, 0.74f, 0.64f, 1.0f}, "wood"},
    {{0.82f, 0.86f, 0.90f, 1.0f}, {0.62f, 0.63f, 0.66f, 1.0f}, "carpet"},
};

constexpr float kLeftWallX = -3.55f;
constexpr float kRightWallX = 7.55f;
constexpr float kWallHeight = 3.0f;
// The side walls run on toward the camera past the bottom of the picture, zoomed out included.
constexpr float kFrontZ = -4.5f;

df::SceneNode& Thing(df::SceneNode& parent, const std::string& name, const std::string& mesh,
                     const std::string& material, glm::vec3 at, glm::vec3 scale, glm::vec4 colour,
                     float turnDegrees = 0.0f) {
    return Decoration(parent, name, mesh, material, at, scale, colour, {0.0f, turnDegrees, 0.0f});
}

void Lamp(df::SceneNode& parent, const std::string& name, glm::vec2 at) {
    Thing(parent, name, "lamp", "lamp", {at.x, kWallHeight, at.y}, glm::vec3(1.0f),
          {1.0f, 0.93f, 0.78f, 1.0f});
}

void Plant(df::SceneNode& parent, const std::string& name, glm::vec2 at, float size) {
    Thing(parent, name, "plant", "leaf", {at.x, 0.0f, at.y}, glm::vec3(size), {0.30f, 0.58f, 0.28f, 1.0f});
}

}  // namespace

void BuildOfficeDecor(df::SceneNode& root, df::SceneNode& props, int level, float depth) {
    const Look& look = kLooks[level < 0 ? 0 : level > 2 ? 2 : level];
    df::SceneNode& decor = root.AddChild("Decor");
    // The floor keeps the office scene's size and place; boards go with wood, tiles with carpet.
    if (df::SceneNode* floor = props.FindDescendant("Floor")) {
        floor->render.material = look.floorMaterial;
        floor->render.color = look.floor;
        floor->render.mesh = std::string(look.floorMaterial) == "wood" ? "floor_planks" : "floor_tiles";
    }
    // The back wall is drawn by the building round the office, with openings for its windows.
    if (df::SceneNode* back = props.FindDescendant("BackWall")) back->render.mesh.clear();

    // The floor of the building round the office: the neighbours beyond the side walls, and the
    // open side toward the camera.
    Thing(decor, "Ground", "backdrop_plane", "matte", {2.0f, -0.02f, depth * 0.5f}, {80.0f, 1.0f, 80.0f},
          {0.66f, 0.64f, 0.60f, 1.0f});
    const float length = depth - kFrontZ;
    for (float x : {kLeftWallX, kRightWallX}) {
        const std::string side = x < 0 ? "Left" : "Right";
        Thing(decor, side + "Wall", "room_wall", "paint", {x, 0.0f, kFrontZ + length * 0.5f},
              {0.2f, kWallHeight, length}, look.wall);
        // The cut top of the wall, dark as a section drawing shows it.
        Thing(decor, side + "WallTop", "box", "paint", {x, kWallHeight + 0.01f, kFrontZ + length * 0.5f},
              {0.22f, 0.02f, length}, {0.25f, 0.24f, 0.23f, 1.0f});
    }

    // Windows along the back wall; the big office has one more, and Office3's are in its conference room.
    // Office3's leave the middle of its wall to the conference screen.
    const std::vector<float> windows = level == 0   ? std::vector<float>{-1.7f, 2.0f, 5.7f}
                                       : level == 1 ? std::vector<float>{-2.2f, 0.6f, 3.4f, 6.2f}
                                                    : std::vector<float>{-2.4f, -0.3f, 4.3f, 6.4f};
    BuildOfficeOutside(decor, look.wall, depth, windows, kLeftWallX, kRightWallX);

    // Office3's conference room is where the office scene put its partition and table.
    const df::SceneNode* partition = props.FindDescendant("PartitionLeft");
    const float partitionZ = partition ? partition->Position().z : depth;
    const df::SceneNode* table = props.FindDescendant("ConferenceTable");
    const glm::vec3 tableAt = table ? table->Position() : glm::vec3(2.0f, 0.0f, depth - 2.4f);

    // Lamps near the ceiling over the desks and behind them: from the camera, above
    // them, each hides only a patch of the back wall, never a head, a bar or the conference table.
    const int lamps = level == 0 ? 2 : 3;
    for (int i = 0; i < lamps; ++i) {
        const float x = -1.0f + 3.2f * static_cast<float>(i) + (level == 0 ? 0.8f : 0.0f);
        Lamp(decor, "Lamp" + std::to_string(i), {x, 2.3f});
        // In Office3 the back row hangs before the partition, so it hides less of the conference room.
        Lamp(decor, "LampBack" + std::to_string(i), {x, level == 2 ? partitionZ - 0.5f : 3.6f});
    }

    Plant(decor, "PlantFront", {-3.05f, -0.35f}, 1.1f);
    Plant(decor, "PlantBack", {7.1f, depth - 0.4f}, 1.3f);
    if (level >= 1) {
        Plant(decor, "PlantMiddle", {1.7f, (level == 2 ? partitionZ : depth) - 0.4f}, 0.9f);
        Plant(decor, "PlantFrontRight", {7.05f, -0.35f}, 1.0f);
        // A reading corner: a bookshelf on the right wall and a sofa on the left.
        Thing(decor, "Bookshelf", "bookshelf", "wood", {7.3f, 0.0f, 0.9f}, glm::vec3(1.0f),
              {0.55f, 0.40f, 0.28f, 1.0f}, 90.0f);
        Thing(decor, "Sofa", "sofa", "fabric", {-3.0f, 0.0f, 1.0f}, glm::vec3(1.0f),
              {0.62f, 0.22f, 0.20f, 1.0f}, -90.0f);
        Thing(decor, "ReadingLamp", "floor_lamp", "lamp", {-3.15f, 0.0f, 2.25f}, glm::vec3(1.0f),
              {1.0f, 0.93f, 0.78f, 1.0f});
    }
    if (level == 2) {
        // The conference room: glass in the partitions' frames, a rug under the table, a screen on
        // the wall.
        for (const auto& [name, x, width] : {std::tuple<const char*, float, float>{"GlassLeft", -0.5f, 6.0f},
                                             std::tuple<const char*, float, float>{"GlassRight", 6.0f, 3.0f}})
            Thing(decor, name, "box", "glass", {x, 1.71f, partitionZ}, {width - 0.03f, 1.34f, 0.02f},
                  {0.75f, 0.88f, 0.95f, 0.25f});
        Thing(decor, "Rug", "plane", "carpet", {tableAt.x, 0.005f, tableAt.z}, {5.0f, 1.0f, 3.2f},
              {0.30f, 0.36f, 0.48f, 1.0f});
        Thing(decor, "WallScreenFrame", "box", "plastic", {2.0f, 1.65f, depth - 0.08f}, {1.9f, 1.1f, 0.05f},
              {0.08f, 0.08f, 0.09f, 1.0f});
        Thing(decor, "WallScreen", "box", "screen", {2.0f, 1.65f, depth - 0.11f}, {1.8f, 1.0f, 0.02f},
              {0.30f, 0.52f, 0.80f, 1.0f});
        Plant(decor, "PlantConference", {-3.05f, depth - 0.4f}, 1.2f);
        Lamp(decor, "LampConference", {tableAt.x, tableAt.z});
    }
}

}  // namespace df::game
