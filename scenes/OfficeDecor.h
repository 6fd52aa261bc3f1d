#pragma once

namespace df {
class SceneNode;
}

namespace df::game {

// What makes each office level look like a place of its own: the walls and their windows with
// daylight behind them, the lamps, the plants and the furniture nobody uses. Nothing of it has a
// collider, so it never changes where people walk or what a tap hits. It goes under root, beside
// the office's props, whose floor and back wall it colours.
void BuildOfficeDecor(df::SceneNode& root, df::SceneNode& props, int level, float depth);

}  // namespace df::game
