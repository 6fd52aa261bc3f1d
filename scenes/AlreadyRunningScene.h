#pragma once

namespace df {
class World;
}

namespace df::game {

// What a second copy of the game shows in its window when another copy holds the data folder: the
// message and a Quit control (Escape or closing the window quit too). It touches no store.
void ShowAlreadyRunning(df::World& world);

}  // namespace df::game
