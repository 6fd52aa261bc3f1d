#pragma once

namespace df {
class SceneNode;
}  // namespace df

namespace df::game {

class UIManager;

// The first session's guide in the office: its card (Guide, with Text and Skip) and the ring that
// marks what to press (GuidePointer).
void BuildGuide(df::SceneNode& canvas, UIManager& ui, int slots);

}  // namespace df::game
