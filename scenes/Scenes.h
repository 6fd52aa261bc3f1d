#pragma once

namespace df {
class World;
}

namespace df::game {

// Registers every scene of the game ("HomeScene", "Office1", "Office2", "Office3") with the world.
void RegisterScenes(df::World& world);

// Starts the game in a world: registers the scenes and opens the home screen at once.
void StartGame(df::World& world);

}  // namespace df::game
