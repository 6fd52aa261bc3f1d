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
class Canvas : public Component {
public:
    int sortOrder = 0;
};

// Layout of a UI node inside its parent's rect. With equal anchors the size is sizeDelta; with
// anchors apart the node stretches over that share of the parent, grown by sizeDelta.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
};

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

// The node's rect on a screen of the given size.
Rect ScreenRect(const SceneNode& node, glm::vec2 screen);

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

// The UI's event system: which control was pressed last.
class EventSystem {
public:
    SceneNode* CurrentSelected() const { return selected_; }
    void SetSelected(SceneNode* node) { selected_ = node; }
    // A press on a button: it becomes the selected control, then its handler runs.
    void Press(Button& button);
    // Forgets a node that is about to be destroyed.
    void Forget(const SceneNode* node) {
        if (selected_ == node) selected_ = nullptr;
    }

private:
    SceneNode* selected_ = nullptr;
};

}  // namespace df
