/*
 * Works out which controls the keyboard can reach, in what order, and how each is announced.
 * FocusableControls gathers the items by walking node trees, SortReadingOrder rearranges that
 * list, and StepFocus moves along it in whatever order it has, so sort before stepping. KeepsFocus
 * tests a single node without the list. Nothing is remembered between calls.
 */
#include "platform/ui/Focus.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/core/SceneNode.h"
#include "platform/ui/Panel.h"

namespace df {

namespace {

// A Button decides first: a disabled one makes the node refuse presses even if it also has a
// Slider or KeyTarget.
bool TakesPresses(const SceneNode& node) {
    if (const auto* b = node.GetComponent<Button>()) return b->interactable;
    if (const auto* s = node.GetComponent<Slider>()) return s->interactable;
    return node.GetComponent<KeyTarget>() != nullptr;
}

// A transparent group on any ancestor hides the node, hence the walk to the root.
bool Hidden(const SceneNode& node) {
    if (!node.ActiveInHierarchy()) return true;
    for (const SceneNode* n = &node; n; n = n->Parent())
        if (const auto* group = n->GetComponent<CanvasGroup>(); group && group->alpha <= 0.0f) return true;
    return false;
}

// Returning early prunes the whole subtree, so nothing below a hidden node or an overlay is
// listed. A parent is added before its children.
void Collect(SceneNode& node, const SceneNode& canvas, glm::vec2 screen, std::vector<FocusItem>& out) {
    if (!node.ActiveInHierarchy()) return;
    if (const auto* group = node.GetComponent<CanvasGroup>(); group && group->alpha <= 0.0f) return;
    // What marks a control is not one.
    if (node.Parent() == &canvas && node.GetComponent<Overlay>()) return;
    // A KeyTarget without a RectTransform takes presses but has no screen rect to sort by, so it
    // is not listed.
    if (TakesPresses(node) && node.GetComponent<RectTransform>())
        out.push_back({&node, ScreenRect(node, screen)});
    for (size_t i = 0; i < node.ChildCount(); ++i) Collect(*node.Child(i), canvas, screen, out);
}

}  // namespace

std::vector<FocusItem> FocusableControls(const std::vector<SceneNode*>& roots, glm::vec2 screen,
                                         const EventSystem& events) {
    std::vector<FocusItem> items;
    // An open panel limits the list to its own subtree. If it has no canvas the result is empty,
    // not the controls behind it.
    if (const Panel* top = events.Top()) {
        if (const SceneNode* canvas = CanvasOf(top->Node()))
            Collect(const_cast<SceneNode&>(top->Node()), *canvas, screen, items);
        return items;
    }
    for (SceneNode* canvas : CanvasesInOrder(roots)) Collect(*canvas, *canvas, screen, items);
    return items;
}

// Orders by middle from the top down (y points up), numbers the rows, then sorts by row and x.
// Rows are fixed beforehand because a comparator judging "same row" pair by pair would not be a
// consistent ordering.
void SortReadingOrder(std::vector<FocusItem>& items) {
    const auto middle = [](const FocusItem& i) { return i.rect.min + i.rect.size * 0.5f; };
    std::stable_sort(items.begin(), items.end(),
                     [&](const FocusItem& a, const FocusItem& b) { return middle(a).y > middle(b).y; });
    std::vector<int> rows(items.size(), 0);
    int row = 0;
    size_t first = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        // Measured against the row's first control, not the previous one, so a gently falling line
        // cannot chain into a single row. With a first control spanning y 100 to 140, a middle at
        // 110 joins it and one at 95 starts the next row.
        const Rect& head = items[first].rect;
        if (middle(items[i]).y < head.min.y) {
            ++row;
            first = i;
        }
        rows[i] = row;
    }
    // Indices are sorted instead of the items because rows is matched to items by position.
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (rows[a] != rows[b]) return rows[a] < rows[b];
        return middle(items[a]).x < middle(items[b]).x;
    });
    std::vector<FocusItem> sorted;
    sorted.reserve(items.size());
    for (size_t i : order) sorted.push_back(items[i]);
    items.swap(sorted);
}

SceneNode* StepFocus(const std::vector<FocusItem>& items, const SceneNode* current, int step) {
    if (items.empty()) return nullptr;
    const auto n = static_cast<long>(items.size());
    const auto at =
        std::find_if(items.begin(), items.end(), [current](const FocusItem& i) { return i.node == current; });
    if (at == items.end()) return (step > 0 ? items.front() : items.back()).node;
    // Adding n keeps the remainder from going negative: with 3 items, stepping back from 0 gives
    // (0 - 1 + 3) % 3 = 2.
    const long next = ((at - items.begin()) + (step > 0 ? 1 : -1) + n) % n;
    return items[static_cast<size_t>(next)].node;
}

bool KeepsFocus(const SceneNode& node, const SceneNode* scope) {
    if (Hidden(node) || !TakesPresses(node)) return false;
    if (!scope) return true;
    for (const SceneNode* n = &node; n; n = n->Parent())
        if (n == scope) return true;
    return false;
}

std::string AccessibleName(const SceneNode& control) {
    const auto* spoken = control.GetComponent<SpokenName>();
    std::string name = spoken ? spoken->text : control.Name();
    // Breadth first, so a caption near the control wins over one nested deeper.
    std::deque<const SceneNode*> open{&control};
    while (!open.empty()) {
        const SceneNode* n = open.front();
        open.pop_front();
        // A caption switched off inside the control (one of two a toggle shows) is not what it says.
        if (n != &control && !n->ActiveSelf()) continue;
        if (const auto* text = n->GetComponent<Text>(); text && !text->text.empty()) {
            name = text->text;
            break;
        }
        for (size_t i = 0; i < n->ChildCount(); ++i) open.push_back(n->Child(i));
    }
    if (const auto* slider = control.GetComponent<Slider>()) {
        const float range = slider->maxValue - slider->minValue;
        // From -10 to 10, a value of 5 gives 15 / 20, read as "75 %". An empty range reads as 0 %
        // and avoids dividing by zero.
        const float share = range != 0.0f ? (slider->Value() - slider->minValue) / range : 0.0f;
        name += ": " + std::to_string(static_cast<int>(std::lround(share * 100.0f))) + " %";
    }
    return name;
}

}  // namespace df
