#pragma once

namespace df {
class SceneNode;
}

// Opens or closes one of the comforts' panels with the click every panel of the game makes.
void SwitchPanel(df::SceneNode* panel, bool open);
