#pragma once

namespace df {
struct Scene;
}

namespace df::game {

// The office of a level: 0 is "Office1" with two desk slots, 1 is "Office2" with five, 2 is
// "Office3" with five and a conference room beside the development room.
void BuildOfficeScene(df::Scene& scene, int level);

}  // namespace df::game
