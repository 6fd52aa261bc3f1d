#pragma once

namespace df {
class SceneNode;
}

namespace df::game {

// Opens or closes one of the comforts' panels with the click every panel of the game makes.
void SwitchPanel(df::SceneNode* panel, bool open);

}  // namespace df::game
