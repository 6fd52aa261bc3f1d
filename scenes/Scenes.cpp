/*
 * Ties each scene name to the function that builds it, and opens the home scene.
 */
#include "scenes/Scenes.h"

#include "platform/core/World.h"
#include "scenes/HomeScene.h"
#include "scenes/OfficeScene.h"

namespace df::game {

void RegisterScenes(df::World& world) {
    world.RegisterScene("HomeScene", BuildHomeScene);
    // Levels count from 0, one below the number in the name.
    world.RegisterScene("Office1", [](df::Scene& s) { BuildOfficeScene(s, 0); });
    world.RegisterScene("Office2", [](df::Scene& s) { BuildOfficeScene(s, 1); });
    world.RegisterScene("Office3", [](df::Scene& s) { BuildOfficeScene(s, 2); });
}

void StartGame(df::World& world) {
    // Must come first, so that the name loaded next is known.
    RegisterScenes(world);
    world.LoadSceneNow("HomeScene");
}

}  // namespace df::game
