#include "platform/ui/Ui.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/SceneNode.h"
#include "platform/ui/Panel.h"

namespace df {

UiScale ScaleFor(const CanvasScaler* scaler, glm::vec2 screen, float playerScale) {
    const float player = playerScale > 0.0f ? playerScale : 1.0f;
    if (!scaler || screen.x <= 0.0f || screen.y <= 0.0f) return {player, glm::vec2(0.0f)};
    const float reference = std::min(scaler->referenceResolution.x, scaler->referenceResolution.y);
    if (reference <= 0.0f) return {player, glm::vec2(0.0f)};
    return {std::min(screen.x, screen.y) / reference * player, glm::vec2(0.0f)};
}

const SceneNode* CanvasOf(const SceneNode& node) {
    for (const SceneNode* n = &node; n; n = n->Parent())
        if (n->GetComponent<Canvas>()) return n;
    return nullptr;
}

namespace {

UiScale ScaleOfCanvas(const SceneNode& canvas, glm::vec2 screen) {
    return ScaleFor(canvas.GetComponent<CanvasScaler>(), screen, canvas.GetComponent<Canvas>()->scaleFactor);
}

// The rect of a node whose parent's rect is known: the one step of the layout that drawing, hits
// and the anchors' pass all take.
Rect ChildRect(const SceneNode& node, const RectTransform& layout, const Rect& parent) {
    glm::vec2 size = layout.sizeDelta;
    if (layout.anchorMin != layout.anchorMax) size += parent.size * (layout.anchorMax - layout.anchorMin);
    if (layout.maxSize.x > 0.0f) size.x = std::min(size.x, layout.maxSize.x);
    if (layout.maxSize.y > 0.0f) size.y = std::min(size.y, layout.maxSize.y);
    glm::vec2 pivotAt = glm::vec2(node.Position());
    if (layout.anchored) {
        const glm::vec2 reference = glm::mix(layout.anchorMin, layout.anchorMax, layout.pivot);
        pivotAt = parent.min + parent.size * reference + layout.anchoredPosition;
    }
    return Rect{pivotAt - layout.pivot * size, size};
}

Rect CanvasRect(const UiScale& scale, glm::vec2 screen) {
    return Rect{scale.ToCanvas({0.0f, 0.0f}), screen / scale.factor};
}

Rect Layout(const SceneNode& node, glm::vec2 screen, const UiScale& scale) {
    const auto* layout = node.GetComponent<RectTransform>();
    // The canvas covers the whole screen, in canvas units.
    if (!layout || node.GetComponent<Canvas>()) return CanvasRect(scale, screen);
    Rect parent = CanvasRect(scale, screen);
    if (const SceneNode* p = node.Parent()) parent = Layout(*p, screen, scale);
    return ChildRect(node, *layout, parent);
}

// Where a span lands when it is scaled about its pivot to fit the room it may take: kept inside
// that room, but for what of it, scaled, still lies outside the whole area. So a panel parked off
// screen stays parked, one sliding in does not jump, and one too large to rest inside the area
// comes to rest inside the room once it is small enough.
float Placed(float min, float size, float pivot, float areaMin, float areaSize, float roomMin, float roomSize,
             float s) {
    const float scaled = min + pivot * size * (1.0f - s);
    const float below = std::max(0.0f, areaMin - scaled);
    const float above = std::max(0.0f, scaled + size * s - (areaMin + areaSize));
    const float lowest = roomMin - below;
    const float highest = std::max(lowest, roomMin + roomSize - size * s + above);
    return std::clamp(scaled, lowest, highest);
}

bool ShapedInPlace(const RectTransform& layout, const ShapedLayout& shaped, const Placement& p) {
    return layout.anchorMin == p.anchorMin && layout.anchorMax == p.anchorMax && layout.pivot == p.pivot &&
           layout.sizeDelta == p.sizeDelta && layout.maxSize == p.maxSize &&
           layout.fitInsets == p.fitInsets && layout.anchored == !shaped.sizeOnly &&
           layout.anchoredPosition == p.anchoredPosition;
}

// Puts the placement for the canvas's shape in place; with check, only says whether it is.
bool PlaceShaped(SceneNode& node, bool upright, bool check) {
    const auto* shaped = node.GetComponent<ShapedLayout>();
    auto* layout = node.GetComponent<RectTransform>();
    if (!shaped || !layout) return true;
    const Placement& p = upright ? shaped->upright : shaped->wide;
    if (check) return ShapedInPlace(*layout, *shaped, p);
    layout->anchorMin = p.anchorMin;
    layout->anchorMax = p.anchorMax;
    layout->pivot = p.pivot;
    layout->sizeDelta = p.sizeDelta;
    layout->maxSize = p.maxSize;
    layout->fitInsets = p.fitInsets;
    layout->anchored = !shaped->sizeOnly;
    layout->anchoredPosition = p.anchoredPosition;
    return true;
}

// Places the node and what it holds; with check, places nothing and says whether all of it stands
// where a placement would put it.
bool Anchor(SceneNode& node, const Rect& parent, bool upright, bool hiddenToo, bool check = false) {
    // What is not shown needs no place yet: a panel is placed in the frame that opens it, before it
    // is drawn or pressed. Most of a scene's UI is closed panels, so this is most of the work saved.
    if (!hiddenToo && !node.ActiveInHierarchy()) return true;
    if (!PlaceShaped(node, upright, check)) return false;
    const auto* layout = node.GetComponent<RectTransform>();
    if (!layout) return true;
    const Rect rect = ChildRect(node, *layout, parent);
    if (layout->anchored) {
        const glm::vec3 p = node.Position();
        const glm::vec2 pivotAt = rect.min + layout->pivot * rect.size;
        if (glm::vec2(p) != pivotAt) {
            // Rounding may hold a node a hair off its place for good: the same local position
            // written again would move nothing.
            const glm::vec3 local = node.LocalPositionFor({pivotAt, p.z});
            if (local != node.LocalPosition()) {
                if (check) return false;
                node.SetLocalPosition(local);
            }
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (!Anchor(*node.Child(i), rect, upright, hiddenToo, check) && check) return false;
    return true;
}

}  // namespace

Rect LaidOutChild(const SceneNode& node, const Rect& parent) {
    const auto* layout = node.GetComponent<RectTransform>();
    return layout ? ChildRect(node, *layout, parent) : parent;
}

UiScale CanvasScale(const SceneNode& node, glm::vec2 screen) {
    const SceneNode* canvas = CanvasOf(node);
    return canvas ? ScaleOfCanvas(*canvas, screen) : UiScale{};
}

UiScale ElementScale(const UiScale& canvas, const Rect& element, const RectTransform& layout,
                     const Rect& area) {
    const glm::vec4& in = layout.fitInsets;
    const Rect room{area.min + glm::vec2(in.x, in.y),
                    glm::max(area.size - glm::vec2(in.x + in.z, in.y + in.w), glm::vec2(1.0f))};
    float s = 1.0f;
    if (element.size.x > room.size.x && element.size.x > 0.0f) s = std::min(s, room.size.x / element.size.x);
    if (element.size.y > room.size.y && element.size.y > 0.0f) s = std::min(s, room.size.y / element.size.y);
    if (s == 1.0f) return canvas;
    const glm::vec2 pivot = layout.pivot;
    const glm::vec2 placed{
        Placed(element.min.x, element.size.x, pivot.x, area.min.x, area.size.x, room.min.x, room.size.x, s),
        Placed(element.min.y, element.size.y, pivot.y, area.min.y, area.size.y, room.min.y, room.size.y, s)};
    // canvas.ToScreen(p * s + shift), as one scale, with shift taking the element's corner where
    // it was placed.
    const glm::vec2 shift = placed - element.min * s;
    return {canvas.factor * s, canvas.offset + shift * canvas.factor};
}

UiScale NodeScale(const SceneNode& node, glm::vec2 screen) {
    std::vector<const SceneNode*> path;
    const SceneNode* canvas = nullptr;
    for (const SceneNode* n = &node; n; n = n->Parent()) {
        if (n->GetComponent<Canvas>()) {
            canvas = n;
            break;
        }
        path.push_back(n);
    }
    if (!canvas) return {};
    UiScale scale = ScaleOfCanvas(*canvas, screen);
    const UiScale base = scale;
    Rect parent = CanvasRect(base, screen);
    for (size_t i = path.size(); i-- > 0;) {
        const SceneNode& n = *path[i];
        const auto* layout = n.GetComponent<RectTransform>();
        const Rect rect = LaidOutChild(n, parent);
        if (layout && (layout->fit || i + 1 == path.size()))
            scale = ElementScale(scale, rect, *layout, parent);
        parent = rect;
    }
    return scale;
}

Rect LayoutRect(const SceneNode& node, glm::vec2 screen) {
    return Layout(node, screen, CanvasScale(node, screen));
}

Rect ScreenRect(const SceneNode& node, glm::vec2 screen) {
    const Rect r = Layout(node, screen, CanvasScale(node, screen));
    const UiScale scale = NodeScale(node, screen);
    return Rect{scale.ToScreen(r.min), r.size * scale.factor};
}

void ApplyAnchors(const std::vector<SceneNode*>& roots, glm::vec2 screen, bool hiddenToo) {
    ApplyAnchorsToCanvases(CanvasesInOrder(roots), screen, hiddenToo);
}

namespace {
bool AnchorCanvases(const std::vector<SceneNode*>& canvases, glm::vec2 screen, bool hiddenToo, bool check) {
    for (SceneNode* canvas : canvases) {
        const UiScale scale = ScaleOfCanvas(*canvas, screen);
        const Rect area = CanvasRect(scale, screen);
        const bool upright = area.size.x < area.size.y;
        for (size_t i = 0; i < canvas->ChildCount(); ++i)
            if (!Anchor(*canvas->Child(i), area, upright, hiddenToo, check) && check) return false;
    }
    return true;
}
}  // namespace

void ApplyAnchorsToCanvases(const std::vector<SceneNode*>& canvases, glm::vec2 screen, bool hiddenToo) {
    AnchorCanvases(canvases, screen, hiddenToo, false);
}

bool AnchorsInPlace(const std::vector<SceneNode*>& canvases, glm::vec2 screen) {
    return AnchorCanvases(canvases, screen, false, true);
}

void EventSystem::Press(Button& button) {
    selected_ = button.NodePtr();
    if (button.interactable && button.onClick) button.onClick();
}

void EventSystem::Forget(const SceneNode* node) {
    if (selected_ == node) selected_ = nullptr;
    if (grabbed_ && grabbed_->NodePtr() == node) grabbed_ = nullptr;
    if (hovered_ == node) hovered_ = nullptr;
    if (held_ == node) held_ = nullptr;
    if (focused_ == node) ClearFocus();
    if (focusScope_ == node) focusScope_ = nullptr;
    remembered_.erase(std::remove_if(remembered_.begin(), remembered_.end(),
                                     [node](const auto& r) { return r.first == node || r.second == node; }),
                      remembered_.end());
    stack_.erase(
        std::remove_if(stack_.begin(), stack_.end(), [node](const Panel* p) { return p->NodePtr() == node; }),
        stack_.end());
}

void EventSystem::ClearFocus() {
    focused_ = nullptr;
    focusScope_ = nullptr;
    focusRing_.reset();
    remembered_.clear();
}

void EventSystem::RememberFocus(const SceneNode* scope, SceneNode* node) {
    for (auto& r : remembered_)
        if (r.first == scope) {
            r.second = node;
            return;
        }
    remembered_.emplace_back(scope, node);
}

SceneNode* EventSystem::RememberedFocus(const SceneNode* scope) const {
    for (const auto& r : remembered_)
        if (r.first == scope) return r.second;
    return nullptr;
}

void EventSystem::Opened(Panel& panel) {
    Closed(panel);
    stack_.push_back(&panel);
}

void EventSystem::Closed(const Panel& panel) {
    stack_.erase(std::remove(stack_.begin(), stack_.end(), &panel), stack_.end());
}

void EventSystem::Raise(const SceneNode* node) {
    for (Panel* p : stack_)
        if (p->NodePtr() == node) return Opened(*p);
}

Panel* EventSystem::TopDialog() const {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if ((*it)->dialog) return *it;
    return nullptr;
}

size_t EventSystem::DialogCount() const {
    return static_cast<size_t>(
        std::count_if(stack_.begin(), stack_.end(), [](const Panel* p) { return p->dialog; }));
}

bool EventSystem::Covered(const SceneNode& node) const {
    if (stack_.empty() || stack_.back()->NodePtr() == &node) return false;
    const auto* panel = node.GetComponent<Panel>();
    return panel && std::find(stack_.begin(), stack_.end(), panel) != stack_.end();
}

std::vector<const SceneNode*> DrawOrder(const SceneNode& canvas, const EventSystem* events) {
    std::vector<const SceneNode*> order;
    order.reserve(canvas.ChildCount() + 2);
    const auto stacked = [events](const SceneNode& n) {
        if (!events) return false;
        if (n.GetComponent<Backdrop>() || n.GetComponent<StackMark>() || n.GetComponent<Overlay>())
            return true;
        const auto* panel = n.GetComponent<Panel>();
        const auto& stack = events->Stack();
        return panel && std::find(stack.begin(), stack.end(), panel) != stack.end();
    };
    const SceneNode* backdrop = nullptr;
    std::vector<const SceneNode*> over;
    for (size_t i = 0; i < canvas.ChildCount(); ++i) {
        const SceneNode* child = canvas.Child(i);
        if (!stacked(*child)) {
            order.push_back(child);
        } else if (child->GetComponent<Backdrop>()) {
            backdrop = child;
        } else if (child->GetComponent<StackMark>() || child->GetComponent<Overlay>()) {
            over.push_back(child);
        }
    }
    if (!events) return order;
    const Panel* topDialog = events->TopDialog();
    for (const Panel* panel : events->Stack()) {
        if (panel->Node().Parent() != &canvas) continue;
        if (panel == topDialog && backdrop) order.push_back(backdrop);
        order.push_back(panel->NodePtr());
    }
    order.insert(order.end(), over.begin(), over.end());
    return order;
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

std::vector<SceneNode*> CanvasesInTreeOrder(const std::vector<SceneNode*>& roots) {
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
    return canvases;
}

void SortCanvases(std::vector<SceneNode*>& canvases) {
    // A handful of canvases: an insertion sort keeps equal orders as found and allocates nothing.
    for (size_t i = 1; i < canvases.size(); ++i) {
        SceneNode* c = canvases[i];
        const int order = c->GetComponent<Canvas>()->sortOrder;
        size_t j = i;
        for (; j > 0 && canvases[j - 1]->GetComponent<Canvas>()->sortOrder > order; --j)
            canvases[j] = canvases[j - 1];
        canvases[j] = c;
    }
}

std::vector<SceneNode*> CanvasesInOrder(const std::vector<SceneNode*>& roots) {
    std::vector<SceneNode*> canvases = CanvasesInTreeOrder(roots);
    SortCanvases(canvases);
    return canvases;
}

UiHit UiHitAt(const std::vector<SceneNode*>& roots, glm::vec2 screenPoint, glm::vec2 screen,
              const EventSystem* events) {
    return UiHitAmongCanvases(CanvasesInOrder(roots), screenPoint, screen, events);
}

namespace {

// Where a node of the UI lies, found from its parent's on the way down the tree, by the same steps
// that LayoutRect and NodeScale take on the way up from each node: the hit test visits every shown
// node, and a walk up from each would cost the tree's depth again for every one.
struct Where {
    Rect layout;     // LayoutRect's rect of the node
    Rect fit;        // the rect its children's fit measures against (NodeScale's)
    UiScale scale;   // NodeScale's mapping of the node
    UiScale canvas;  // the mapping of its canvas
    bool isCanvas = false;
};

Where PlaceCanvas(const SceneNode& canvas, glm::vec2 screen) {
    const UiScale scale = ScaleOfCanvas(canvas, screen);
    const Rect area = CanvasRect(scale, screen);
    return {area, area, scale, scale, true};
}

Where PlaceChild(const SceneNode& node, const Where& parent, glm::vec2 screen) {
    if (node.GetComponent<Canvas>()) return PlaceCanvas(node, screen);
    const auto* layout = node.GetComponent<RectTransform>();
    if (!layout) return {CanvasRect(parent.canvas, screen), parent.fit, parent.scale, parent.canvas};
    Where placed;
    placed.layout = ChildRect(node, *layout, parent.layout);
    // The two differ only below a node without a layout of its own; mostly one step serves both.
    const bool same = parent.fit.min == parent.layout.min && parent.fit.size == parent.layout.size;
    placed.fit = same ? placed.layout : ChildRect(node, *layout, parent.fit);
    placed.scale = layout->fit || parent.isCanvas
                       ? ElementScale(parent.scale, placed.fit, *layout, parent.fit)
                       : parent.scale;
    placed.canvas = parent.canvas;
    return placed;
}

}  // namespace

UiHit UiHitAmongCanvases(const std::vector<SceneNode*>& canvases, glm::vec2 screenPoint, glm::vec2 screen,
                         const EventSystem* events) {
    // The element drawn last under the point is on top; its nearest control above it takes the press
    // (a button's caption and icon are part of the button).
    UiHit hit;
    struct Open {
        const SceneNode* node;
        Button* control;
        Slider* slider;
        bool inert;  // inside a panel the stack covers
        Where parent;
    };
    const Panel* topDialog = events ? events->TopDialog() : nullptr;
    std::vector<Open> open;
    for (SceneNode* canvas : canvases) {
        open.push_back({canvas, nullptr, nullptr, false, {}});
        while (!open.empty()) {
            const Open o = open.back();
            open.pop_back();
            const SceneNode* n = o.node;
            if (!n->ActiveInHierarchy()) continue;
            if (const auto* group = n->GetComponent<CanvasGroup>(); group && group->alpha <= 0.0f) continue;
            // What marks a control never stands in the way of pressing it.
            if (n->Parent() == canvas && n->GetComponent<Overlay>()) continue;
            // Panels are children of their canvas, so only those can be covered.
            const bool inert = o.inert || (events && n->Parent() == canvas && events->Covered(*n));
            Button* control = o.control;
            if (auto* b = n->GetComponent<Button>()) control = b;
            Slider* slider = o.slider;
            if (auto* sl = n->GetComponent<Slider>()) slider = sl;
            const Where placed = n == canvas ? PlaceCanvas(*n, screen) : PlaceChild(*n, o.parent, screen);
            const bool target =
                n->GetComponent<Image>() || n->GetComponent<Button>() || n->GetComponent<Slider>();
            if (target && n->GetComponent<RectTransform>()) {
                const Rect drawn{placed.scale.ToScreen(placed.layout.min),
                                 placed.layout.size * placed.scale.factor};
#ifndef NDEBUG
                // Debug builds hold the way down to the way up that drawing takes.
                const Rect up = ScreenRect(*n, screen);
                assert(drawn.min == up.min && drawn.size == up.size &&
                       "the hit test and drawing place a node apart");
#endif
                if (drawn.Contains(screenPoint)) {
                    hit.onUi = true;
                    hit.control = !inert && control && control->interactable ? control : nullptr;
                    hit.slider = !inert && slider && slider->interactable ? slider : nullptr;
                    if (n->GetComponent<Backdrop>() && topDialog) hit.onUi = topDialog->blocksWorld;
                }
            }
            if (n == canvas) {
                const std::vector<const SceneNode*> order = DrawOrder(*n, events);
                for (auto it = order.rbegin(); it != order.rend(); ++it)
                    open.push_back({*it, control, slider, inert, placed});
            } else {
                for (size_t i = n->ChildCount(); i-- > 0;)
                    open.push_back({n->Child(i), control, slider, inert, placed});
            }
        }
    }
    return hit;
}

}  // namespace df
