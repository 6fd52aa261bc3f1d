#pragma once

namespace df {
class SceneNode;
}

namespace df::game {

class UIManager;

class GameSpeed;
class HistoryPanel;
class SettingsPanel;

// The controls and panels beside the rules: time controls, settings, the company's history and
// "New company". The office's side controls belong to the HUD and are built with it, before any
// panel, so every panel shows over them; the panels come last, before the notice, so they show
// over the other panels.
struct OfficeSideControls {
    GameSpeed* speed = nullptr;
    HistoryPanel* history = nullptr;
    SettingsPanel* settings = nullptr;
    df::SceneNode* help = nullptr;  // the help panel
};
OfficeSideControls BuildOfficeSideControls(df::SceneNode& root, df::SceneNode& canvas);
void BuildOfficeComforts(df::SceneNode& canvas, UIManager& ui, const OfficeSideControls& side);
void BuildHomeComforts(df::SceneNode& canvas);

}  // namespace df::game
