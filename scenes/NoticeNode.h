#pragma once

namespace df {
class SceneNode;
}

namespace df::game {

// The notice strip over the UI, carrying the Toast. It survives scene loads, so a scene builds one
// only while the game has none yet.
void BuildNoticeNode(df::SceneNode& parent);

}  // namespace df::game
