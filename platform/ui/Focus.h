#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Ui.h"

namespace df {

class SceneNode;

// A 3D object the keyboard reaches as it reaches a control: Tab stops on it while no panel is
// open, and Enter does what a press on its click area (its collider) does.
class KeyTarget : public Component {};

// What a player is told a control is when it carries no caption of its own: an icon, a slider
// whose caption stands beside it.
class SpokenName : public Component {
public:
    explicit SpokenName(std::string said = "") : text(std::move(said)) {}
    std::string text;
};

// A control the keyboard can reach, with its rect on the screen in pixels.
struct FocusItem {
    SceneNode* node = nullptr;
    Rect rect;
};

// The interactable buttons and sliders of the top panel, or of every canvas while no panel is
// open, as they stand on a screen of the given size. A panel still sliding in counts with all
// its controls, wherever they are on the way.
std::vector<FocusItem> FocusableControls(const std::vector<SceneNode*>& roots, glm::vec2 screen,
                                         const EventSystem& events);

// The order Tab walks: rows from the top of the screen down, each from left to right, as one
// reads. Controls whose middles lie within the height of a row's first control share its row.
void SortReadingOrder(std::vector<FocusItem>& items);

// The one after (step 1) or before (step -1) the current one, round the ends; the first or the
// last when current is not among them. Null when there are none.
SceneNode* StepFocus(const std::vector<FocusItem>& items, const SceneNode* current, int step);

// Whether the keyboard may keep the focus on the node: it is shown, takes presses, and lies in
// the scope (the top panel's node, or anywhere when scope is null).
bool KeepsFocus(const SceneNode& node, const SceneNode* scope);

// What a player is told the control is: its caption (the first text in it), else its spoken
// name, else its node's name; a slider adds its value ("Music: 80 %").
std::string AccessibleName(const SceneNode& control);

}  // namespace df
