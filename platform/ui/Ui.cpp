#include "platform/ui/Ui.h"

#include <cmath>

#include "platform/core/SceneNode.h"

namespace df {

namespace {

Rect UnscaledRect(const SceneNode& node, glm::vec2 screen) {
    const auto* layout = node.GetComponent<RectTransform>();
    if (!layout || node.GetComponent<Canvas>()) return Rect{{0.0f, 0.0f}, screen};
    glm::vec2 parentSize = screen;
    if (const SceneNode* parent = node.Parent()) parentSize = UnscaledRect(*parent, screen).size;
    glm::vec2 size = layout->sizeDelta;
    if (layout->anchorMin != layout->anchorMax) size += parentSize * (layout->anchorMax - layout->anchorMin);
    const glm::vec2 pivotAt = glm::vec2(node.Position());
    return Rect{pivotAt - layout->pivot * size, size};
}

// The canvas above the node and the canvas's child the node belongs to (the node itself when it
// is one), or nulls outside a canvas.
struct Placement {
    const Canvas* canvas = nullptr;
    const SceneNode* top = nullptr;
};

Placement PlacementOf(const SceneNode& node) {
    const SceneNode* below = nullptr;
    for (const SceneNode* n = &node; n; below = n, n = n->Parent())
        if (const auto* canvas = n->GetComponent<Canvas>()) return {canvas, below};
    return {};
}

// Where a span of the screen stays put when it grows: the same share of the screen as the span's
// place in the room the screen leaves it.
float FixedPoint(float min, float size, float screen) {
    const float room = screen - size;
    const float share = room > 0.5f ? std::fmin(std::fmax(min / room, 0.0f), 1.0f) : 0.5f;
    return share * screen;
}

// How a canvas child and its subtree scale: the canvas's factor, except that nothing grows past
// the screen (a panel that fits at 100 % still fits at 150 %), and the point that stays put.
struct Scaling {
    float factor = 1.0f;
    glm::vec2 fixed{0.0f};
};

Scaling ScalingOf(const Placement& at, const Rect& top, glm::vec2 screen) {
    Scaling s;
    s.factor = at.canvas->scaleFactor;
    if (s.factor > 1.0f && top.size.x > 0.0f && top.size.y > 0.0f)
        s.factor =
            std::fmax(1.0f, std::fmin(s.factor, std::fmin(screen.x / top.size.x, screen.y / top.size.y)));
    s.fixed = {FixedPoint(top.min.x, top.size.x, screen.x), FixedPoint(top.min.y, top.size.y, screen.y)};
    return s;
}

}  // namespace

Rect ScreenRect(const SceneNode& node, glm::vec2 screen) {
    const Rect rect = UnscaledRect(node, screen);
    const Placement at = PlacementOf(node);
    if (!at.canvas || !at.top || at.canvas->scaleFactor == 1.0f) return rect;
    const Scaling s = ScalingOf(at, at.top == &node ? rect : UnscaledRect(*at.top, screen), screen);
    return Rect{s.fixed + (rect.min - s.fixed) * s.factor, rect.size * s.factor};
}

float UiScale(const SceneNode& node, glm::vec2 screen) {
    const Placement at = PlacementOf(node);
    if (!at.canvas) return 1.0f;
    if (!at.top || at.canvas->scaleFactor == 1.0f) return at.canvas->scaleFactor;
    return ScalingOf(at, UnscaledRect(*at.top, screen), screen).factor;
}

void EventSystem::Press(Button& button) {
    selected_ = button.NodePtr();
    if (button.interactable && button.onClick) button.onClick();
}

void EventSystem::Grab(Slider& slider, float x, const Rect& rect) {
    selected_ = slider.NodePtr();
    if (!slider.interactable) return;
    grabbed_ = &slider;
    grabbedRect_ = rect;
    slider.SetValue(slider.ValueAt(x, rect));
}

void EventSystem::Drag(bool held, float x) {
    if (!grabbed_) return;
    if (!held || !grabbed_->Node().ActiveInHierarchy() || !grabbed_->interactable) {
        grabbed_ = nullptr;
        return;
    }
    grabbed_->SetValue(grabbed_->ValueAt(x, grabbedRect_));
}

float Slider::Clean(float value) const {
    const float lo = std::fmin(minValue, maxValue);
    const float hi = std::fmax(minValue, maxValue);
    if (!std::isfinite(value)) value = lo;
    value = std::fmin(std::fmax(value, lo), hi);
    if (step > 0.0f) value = std::fmin(lo + std::round((value - lo) / step) * step, hi);
    return value;
}

void Slider::SetValue(float value) {
    const float clean = Clean(value);
    const bool changed = clean != value_;
    value_ = clean;
    Show();
    if (changed && onValueChanged) onValueChanged(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Clean(value);
    Show();
}

float Slider::ValueAt(float x, const Rect& rect) const {
    const float share = rect.size.x > 0.0f ? (x - rect.min.x) / rect.size.x : 0.0f;
    return minValue + (maxValue - minValue) * std::fmin(std::fmax(share, 0.0f), 1.0f);
}

void Slider::Show() {
    const float range = maxValue - minValue;
    const float share = range != 0.0f ? (value_ - minValue) / range : 0.0f;
    if (fill) fill->fillAmount = share;
    if (!handle) return;
    const auto* layout = NodePtr() ? Node().GetComponent<RectTransform>() : nullptr;
    const float width = layout ? layout->sizeDelta.x : 0.0f;
    glm::vec3 p = handle->LocalPosition();
    p.x = (share - 0.5f) * width;
    handle->SetLocalPosition(p);
}

}  // namespace df
