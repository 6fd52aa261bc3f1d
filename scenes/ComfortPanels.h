#pragma once

namespace df {
class SceneNode;
}
class UIManager;

// The controls and panels beside the rules: time controls, settings, the company's history and
// "New company". Built last on a canvas, before the notice, so they show over the other panels.
void BuildOfficeComforts(df::SceneNode& root, df::SceneNode& canvas, UIManager& ui);
void BuildHomeComforts(df::SceneNode& canvas);
