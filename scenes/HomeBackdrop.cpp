#include "scenes/HomeBackdrop.h"

#include <string>

#include "platform/core/SceneNode.h"
#include "scenes/Decoration.h"

namespace df::game {

void BuildHomeBackdrop(df::SceneNode& root) {
    df::SceneNode& room = root.AddChild("Backdrop");
    const glm::vec4 wall{0.80f, 0.84f, 0.88f, 1.0f};
    Decoration(room, "Floor", "plane", "wood", {0.0f, 0.0f, 1.5f}, {12.0f, 1.0f, 12.0f},
               {0.60f, 0.45f, 0.32f, 1.0f});
    // Lit evenly by the room's lamps, which the sun and sky light does not know of.
    Decoration(room, "Ceiling", "plane", "sky", {0.0f, 3.0f, 1.5f}, {12.0f, 1.0f, 12.0f},
               {0.84f, 0.84f, 0.82f, 1.0f}, {180.0f, 0.0f, 0.0f});
    Decoration(room, "BackWall", "box", "paint", {0.0f, 1.5f, 3.55f}, {12.0f, 3.0f, 0.1f}, wall);
    Decoration(room, "LeftWall", "box", "paint", {-4.0f, 1.5f, 0.0f}, {0.1f, 3.0f, 7.0f}, wall);
    Decoration(room, "RightWall", "box", "paint", {4.0f, 1.5f, 0.0f}, {0.1f, 3.0f, 7.0f}, wall);
    for (float x : {-2.0f, 2.2f}) {
        const std::string side = x < 0 ? "Left" : "Right";
        Decoration(room, "WindowSky" + side, "plane", "sky", {x, 1.75f, 3.495f}, {1.5f, 1.0f, 1.3f},
                   {0.66f, 0.84f, 0.98f, 1.0f}, {-90.0f, 0.0f, 0.0f});
        Decoration(room, "Window" + side, "window_frame", "paint", {x, 1.75f, 3.47f}, {1.58f, 1.38f, 0.06f},
                   {1.0f, 1.0f, 1.0f, 1.0f});
    }

    // The desk faces the camera, so its monitor does too.
    df::SceneNode& desk = Decoration(room, "Desk", "desk", "wood", {0.3f, 0.0f, 1.2f}, glm::vec3(1.0f),
                                     {0.62f, 0.45f, 0.30f, 1.0f}, {0.0f, 180.0f, 0.0f});
    Decoration(desk, "Monitor", "monitor", "screen_code", {-0.15f, 1.05f, -0.15f}, {0.6f, 0.4f, 0.05f},
               {0.25f, 0.60f, 0.90f, 1.0f});
    Decoration(desk, "Keyboard", "keyboard", "plastic", {-0.15f, 0.78f, 0.15f}, {0.45f, 0.03f, 0.15f},
               {0.15f, 0.15f, 0.17f, 1.0f});
    Decoration(desk, "Mug", "cylinder", "plastic", {0.45f, 0.82f, 0.1f}, {0.08f, 0.1f, 0.08f},
               {0.85f, 0.3f, 0.25f, 1.0f});
    Decoration(room, "Chair", "chair", "fabric", {1.25f, 0.0f, 0.5f}, glm::vec3(1.0f),
               {0.20f, 0.30f, 0.55f, 1.0f}, {0.0f, 150.0f, 0.0f});
    Decoration(room, "Plant", "plant", "leaf", {-1.5f, 0.0f, 1.6f}, glm::vec3(1.4f),
               {0.30f, 0.58f, 0.28f, 1.0f});
    Decoration(room, "Board", "board", "matte", {2.6f, 0.0f, 2.6f}, {1.2f, 1.8f, 0.1f},
               {0.95f, 0.95f, 0.92f, 1.0f}, {0.0f, -15.0f, 0.0f});
    Decoration(room, "Bookshelf", "bookshelf", "wood", {-3.5f, 0.0f, 2.3f}, glm::vec3(1.0f),
               {0.55f, 0.40f, 0.28f, 1.0f}, {0.0f, -60.0f, 0.0f});
    // A floor lamp beside the plant rather than a pendant under the ceiling, where the title card
    // would hide it and its cord would cut through the card.
    Decoration(room, "Lamp", "floor_lamp", "lamp", {-2.4f, 0.0f, 2.5f}, glm::vec3(1.0f),
               {1.0f, 0.93f, 0.78f, 1.0f});
}

}  // namespace df::game
