#pragma once

namespace df {
class SceneNode;
}

namespace df::game {

class UIManager;

// Builds the office HUD controls and every panel of the office UI under the canvas, wires the
// UIManager's panel fields to them and binds their controls. The office scenes call it once, after
// the HUD texts exist. slots: the number of desk slots of the office (2 or 5).
void BuildOfficePanels(df::SceneNode& canvas, UIManager& ui, int slots);

}  // namespace df::game
