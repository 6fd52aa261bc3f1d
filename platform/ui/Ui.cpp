#include "platform/ui/Ui.h"

#include "platform/core/SceneNode.h"

namespace df {

Rect ScreenRect(const SceneNode& node, glm::vec2 screen) {
    const auto* layout = node.GetComponent<RectTransform>();
    if (!layout || node.GetComponent<Canvas>()) return Rect{{0.0f, 0.0f}, screen};
    glm::vec2 parentSize = screen;
    if (const SceneNode* parent = node.Parent()) parentSize = ScreenRect(*parent, screen).size;
    glm::vec2 size = layout->sizeDelta;
    if (layout->anchorMin != layout->anchorMax) size += parentSize * (layout->anchorMax - layout->anchorMin);
    const glm::vec2 pivotAt = glm::vec2(node.Position());
    return Rect{pivotAt - layout->pivot * size, size};
}

void EventSystem::Press(Button& button) {
    selected_ = button.NodePtr();
    if (button.interactable && button.onClick) button.onClick();
}

}  // namespace df
