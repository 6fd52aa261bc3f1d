#include "platform/ui/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneNode.h"

namespace df {

UiScale ScaleFor(const CanvasScaler* scaler, glm::vec2 screen) {
    if (!scaler || scaler->referenceResolution.x <= 0.0f || scaler->referenceResolution.y <= 0.0f ||
        screen.x <= 0.0f || screen.y <= 0.0f)
        return {};
    const glm::vec2 ratio = screen / scaler->referenceResolution;
    const float match = std::clamp(scaler->matchWidthOrHeight, 0.0f, 1.0f);
    // Blending the logarithms keeps a window twice as wide and half as high at the reference scale.
    float factor = std::exp2(std::log2(ratio.x) * (1.0f - match) + std::log2(ratio.y) * match);
    // The layout places its nodes from the reference's corner, so it must stay whole on screen.
    factor = std::min({factor, ratio.x, ratio.y});
    return {factor, (screen - scaler->referenceResolution * factor) * 0.5f};
}

const SceneNode* CanvasOf(const SceneNode& node) {
    for (const SceneNode* n = &node; n; n = n->Parent())
        if (n->GetComponent<Canvas>()) return n;
    return nullptr;
}

UiScale CanvasScale(const SceneNode& node, glm::vec2 screen) {
    const SceneNode* canvas = CanvasOf(node);
    return canvas ? ScaleFor(canvas->GetComponent<CanvasScaler>(), screen) : UiScale{};
}

namespace {

Rect Layout(const SceneNode& node, glm::vec2 screen, const UiScale& scale) {
    const auto* layout = node.GetComponent<RectTransform>();
    // The canvas covers the whole screen, in canvas units.
    if (!layout || node.GetComponent<Canvas>())
        return Rect{scale.ToCanvas({0.0f, 0.0f}), screen / scale.factor};
    glm::vec2 parentSize = screen / scale.factor;
    if (const SceneNode* parent = node.Parent()) parentSize = Layout(*parent, screen, scale).size;
    glm::vec2 size = layout->sizeDelta;
    if (layout->anchorMin != layout->anchorMax) size += parentSize * (layout->anchorMax - layout->anchorMin);
    const glm::vec2 pivotAt = glm::vec2(node.Position());
    return Rect{pivotAt - layout->pivot * size, size};
}

}  // namespace

Rect LayoutRect(const SceneNode& node, glm::vec2 screen) {
    return Layout(node, screen, CanvasScale(node, screen));
}

Rect ScreenRect(const SceneNode& node, glm::vec2 screen) {
    const UiScale scale = CanvasScale(node, screen);
    const Rect r = Layout(node, screen, scale);
    return Rect{scale.ToScreen(r.min), r.size * scale.factor};
}

void EventSystem::Press(Button& button) {
    selected_ = button.NodePtr();
    if (button.interactable && button.onClick) button.onClick();
}

std::vector<SceneNode*> CanvasesInOrder(const std::vector<SceneNode*>& roots) {
    std::vector<SceneNode*> canvases;
    std::vector<SceneNode*> open(roots.rbegin(), roots.rend());
    while (!open.empty()) {
        SceneNode* n = open.back();
        open.pop_back();
        if (!n->ActiveInHierarchy()) continue;
        // A canvas inside a canvas is part of it: it draws in its parent's tree order.
        if (n->GetComponent<Canvas>()) {
            canvases.push_back(n);
            continue;
        }
        for (size_t i = n->ChildCount(); i-- > 0;) open.push_back(n->Child(i));
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const SceneNode* a, const SceneNode* b) {
        return a->GetComponent<Canvas>()->sortOrder < b->GetComponent<Canvas>()->sortOrder;
    });
    return canvases;
}

UiHit UiHitAt(const std::vector<SceneNode*>& roots, glm::vec2 screenPoint, glm::vec2 screen) {
    // The element drawn last under the point is on top; its nearest control above it takes the press
    // (a button's caption and icon are part of the button).
    UiHit hit;
    struct Open {
        const SceneNode* node;
        Button* control;
    };
    for (SceneNode* canvas : CanvasesInOrder(roots)) {
        std::vector<Open> open{{canvas, nullptr}};
        while (!open.empty()) {
            const Open o = open.back();
            open.pop_back();
            const SceneNode* n = o.node;
            if (!n->ActiveInHierarchy()) continue;
            if (const auto* group = n->GetComponent<CanvasGroup>(); group && group->alpha <= 0.0f) continue;
            Button* control = o.control;
            if (auto* b = n->GetComponent<Button>()) control = b;
            const bool target = n->GetComponent<Image>() || n->GetComponent<Button>();
            if (target && n->GetComponent<RectTransform>() && ScreenRect(*n, screen).Contains(screenPoint)) {
                hit.onUi = true;
                hit.control = control && control->interactable ? control : nullptr;
            }
            for (size_t i = n->ChildCount(); i-- > 0;) open.push_back({n->Child(i), control});
        }
    }
    return hit;
}

}  // namespace df
