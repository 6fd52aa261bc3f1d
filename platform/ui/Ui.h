#pragma once
#include <algorithm>
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"

namespace df {

class SceneNode;

// The UI is a retained tree of scene nodes. A UI node's transform position is its pivot's position
// in screen pixels (origin bottom left); its rect comes from the layout below.

// Marks the root of a UI tree; its rect is the whole screen.
//
// scaleFactor enlarges or shrinks everything on the canvas (the player's UI scale). Each direct
// child of the canvas scales with its whole subtree about the point of the screen that keeps it
// where it was laid out relative to the edges: a control in a corner stays in its corner, one in
// the middle stays in the middle. A child never grows past the screen. ScreenRect gives the
// scaled rects, so drawing and pointer hits agree; drawers multiply font sizes by UiScale.
class Canvas : public Component {
public:
    int sortOrder = 0;
    float scaleFactor = 1.0f;
};

// Layout of a UI node inside its parent's rect. With equal anchors the size is sizeDelta; with
// anchors apart the node stretches over that share of the parent, grown by sizeDelta.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    // Degrees, counter-clockwise about the pivot, for drawing only (the rect stays upright for
    // pointer hits): the segments of a chart's line.
    float rotation = 0.0f;
};

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

// The node's rect on a screen of the given size, its canvas's scale applied.
Rect ScreenRect(const SceneNode& node, glm::vec2 screen);
// The scale the node is drawn at on a screen of the given size (1 outside a canvas): what
// drawers multiply font sizes by.
float UiScale(const SceneNode& node, glm::vec2 screen);

class Text : public Component {
public:
    explicit Text(std::string initial = "") : text(std::move(initial)) {}
    std::string text;
    float fontSize = 28.0f;
    glm::vec4 color{1.0f};
};

// An image with a sprite (by name) and a fill amount. The fill is kept exactly as given and shown
// clamped to 0..1.
class Image : public Component {
public:
    explicit Image(std::string initialSprite = "") : sprite(std::move(initialSprite)) {}
    std::string sprite;
    float fillAmount = 1.0f;
    bool filled = false;  // drawn partly, by fillAmount
    glm::vec4 color{1.0f};
    float ShownFill() const { return std::clamp(fillAmount, 0.0f, 1.0f); }
};

// Alpha of a node and all its children.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
};

class Button : public Component {
public:
    std::function<void()> onClick;
    bool interactable = true;
};

// A horizontal slider from minValue at its rect's left edge to maxValue at its right edge. A
// press on it sets the value under the pointer, and the value follows the pointer for as long as
// it stays down. With step > 0 the value snaps to minValue + k * step.
class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float step = 0.0f;
    bool interactable = true;
    std::function<void(float)> onValueChanged;
    // Shown by the slider itself: the filled part (fill amount = share of the range) and the
    // handle, a child placed along the rect.
    Image* fill = nullptr;
    SceneNode* handle = nullptr;

    float Value() const { return value_; }
    // Clamped and snapped; the handler runs only when the value changed.
    void SetValue(float value);
    // Sets the value and the look without running the handler (a stored setting shown).
    void SetValueWithoutNotify(float value);
    // The value at a screen x on a slider with the given rect.
    float ValueAt(float x, const Rect& rect) const;

private:
    float Clean(float value) const;
    void Show();
    float value_ = 0.0f;
};

// The UI's event system: which control was pressed last, and the slider being dragged.
class EventSystem {
public:
    SceneNode* CurrentSelected() const { return selected_; }
    void SetSelected(SceneNode* node) { selected_ = node; }
    // A press on a button: it becomes the selected control, then its handler runs.
    void Press(Button& button);
    // A press on a slider: it becomes the selected control and follows the pointer until the
    // pointer is released (Drag with held = false). The slider's rect at the press stays the
    // measure of the drag, so a slider that rescales the UI does not run away from the pointer.
    void Grab(Slider& slider, float x, const Rect& rect);
    void Drag(bool held, float x);
    Slider* Grabbed() const { return grabbed_; }
    // Forgets a node that is about to be destroyed.
    void Forget(const SceneNode* node) {
        if (selected_ == node) selected_ = nullptr;
        if (grabbed_ && grabbed_->NodePtr() == node) grabbed_ = nullptr;
    }

private:
    SceneNode* selected_ = nullptr;
    Slider* grabbed_ = nullptr;
    Rect grabbedRect_;
};

}  // namespace df
