#pragma once

namespace df {
class SceneNode;
}

namespace df::game {

// The 3D corner of a studio behind the home screen's menu: a desk with a monitor full of code, a
// chair, a plant, the planner board and a window with daylight.
void BuildHomeBackdrop(df::SceneNode& root);

}  // namespace df::game
