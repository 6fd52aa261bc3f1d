#pragma once
#include <algorithm>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace df {

class SceneNode;

// The UI is a retained tree of scene nodes. A UI node's transform position is its pivot's position
// in screen pixels (origin bottom left); its rect comes from the layout below.

// Marks the root of a UI tree; its rect is the whole screen. Canvases draw in sortOrder, lower first.
//
// scaleFactor is the player's UI scale: it makes the canvas's units larger, so the same screen
// holds fewer of them, and the anchored layout arranges itself in what is left (a corner control
// stays in its corner, a bar at an edge stays at its edge). NodeScale gives the mapping of a node,
// and ScreenRect applies it, so drawing and pointer hits agree.
class Canvas : public Component {
public:
    int sortOrder = 0;
    float scaleFactor = 1.0f;
    bool LaidOut() const override;
};

// How many units a canvas has: the screen's shorter side holds the reference's shorter side (720
// units for 1280 x 720), whatever the screen's shape, and the canvas covers the whole screen. A
// landscape screen is 720 units high and as wide as its shape makes it, an upright one 720 units
// wide. Sizes are then physical enough: on a phone's page, whose screen is counted in CSS pixels,
// a 412 px wide screen gives 0.57 px a unit, so a control 78 units high is a 44 px touch target
// and a 22 unit text 12.6 px.
class CanvasScaler : public Component {
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
};

// How canvas units map to screen pixels: screen = canvas * factor + offset.
struct UiScale {
    float factor = 1.0f;
    glm::vec2 offset{0.0f};
    glm::vec2 ToScreen(glm::vec2 canvasPoint) const { return canvasPoint * factor + offset; }
    glm::vec2 ToCanvas(glm::vec2 screenPoint) const { return (screenPoint - offset) / factor; }
};
// playerScale is the canvas's scaleFactor.
UiScale ScaleFor(const CanvasScaler* scaler, glm::vec2 screen, float playerScale = 1.0f);

// Layout of a UI node inside its parent's rect. With equal anchors the size is sizeDelta; with
// anchors apart the node stretches over that share of the parent, grown by sizeDelta, and never
// past maxSize (where that is above 0).
//
// Without `anchored` the node's transform position is its pivot's position in canvas units, as a
// tween or the game sets it. With it, the pivot sits at anchoredPosition from the anchors'
// reference point in the parent's rect (the point between anchorMin and anchorMax that the pivot
// names), and ApplyAnchors writes the transform to match, so children and markers follow.
class RectTransform : public Component {
public:
    bool LaidOut() const override;
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 maxSize{0.0f};
    bool anchored = false;
    glm::vec2 anchoredPosition{0.0f};
    // Shrinks, with all it holds, until it fits its parent's rect (a canvas's children always do),
    // less fitInsets (left, bottom, right, top): a band the node keeps clear of when it must shrink.
    bool fit = false;
    glm::vec4 fitInsets{0.0f};
    // Degrees, counter-clockwise about the pivot, for drawing only (the rect stays upright for
    // pointer hits): the segments of a chart's line.
    float rotation = 0.0f;
};

// Where a node goes on a canvas of each shape: the layout switches the moment the canvas turns
// narrower than high (a phone held upright, a tall window) and back.
struct Placement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 maxSize{0.0f};
    glm::vec4 fitInsets{0.0f};
};
class ShapedLayout : public Component {
public:
    Placement wide;
    Placement upright;
    // The node's position is someone else's (a sliding panel's tween): only its size follows.
    bool sizeOnly = false;
};

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

// The canvas a UI node belongs to (itself or its nearest ancestor with a Canvas), if any.
const SceneNode* CanvasOf(const SceneNode& node);
UiScale CanvasScale(const SceneNode& node, glm::vec2 screen);
// The node's rect in its canvas's units on a screen of the given size.
Rect LayoutRect(const SceneNode& node, glm::vec2 screen);
// The mapping from canvas units to screen pixels of a node: its canvas's, with the fit of each
// node above it that shrinks to fit (ElementScale).
UiScale NodeScale(const SceneNode& node, glm::vec2 screen);
// The mapping of a node that fits its parent (a canvas child, or RectTransform::fit), inside the
// mapping of its parent: an element larger than the area (less its fitInsets) shrinks about its
// pivot until it fits, and is kept as far inside the area as it was (a panel parked off screen
// stays parked), so nothing is ever cut by the screen's edge.
UiScale ElementScale(const UiScale& canvas, const Rect& element, const RectTransform& layout,
                     const Rect& area);
// The node's rect in screen pixels on a screen of the given size.
Rect ScreenRect(const SceneNode& node, glm::vec2 screen);
// The rect of a node in canvas units, given its parent's.
Rect LaidOutChild(const SceneNode& node, const Rect& parent);
// Puts every shaped node's placement for its canvas's shape in place and writes the positions of
// anchored nodes, top down, under the given roots. The world runs it before its input and its
// drawing.
// Only what is shown is placed, unless hiddenToo: a question about a closed panel (where would its
// control be?) asks for all.
void ApplyAnchors(const std::vector<SceneNode*>& roots, glm::vec2 screen, bool hiddenToo = false);
// The same for canvases already found, in draw order (CanvasesInOrder).
void ApplyAnchorsToCanvases(const std::vector<SceneNode*>& canvases, glm::vec2 screen,
                            bool hiddenToo = false);
// Whether the shown UI of those canvases stands where ApplyAnchorsToCanvases would put it.
bool AnchorsInPlace(const std::vector<SceneNode*>& canvases, glm::vec2 screen);

// A text drawn in its node's rect: wrapped at word breaks, shrunk below fontSize when it would not
// fit, and aligned as asked (centred by default).
class Text : public Component {
public:
    enum class Align { Left, Center, Right };
    explicit Text(std::string initial = "") : text(std::move(initial)) {}
    std::string text;  // UTF-8
    float fontSize = 28.0f;
    glm::vec4 color{1.0f};
    Align alignment = Align::Center;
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

class Panel;

// The UI's event system: which control was pressed last, the slider being dragged, where the
// pointer is over the UI, and the stack of open panels and dialogs.
//
// A control fires when the press that began on it is released over it: sliding off, a cancelled
// touch, or the control closing under the finger fire nothing.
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
    void Forget(const SceneNode* node);

    // The pointer of this frame: the control under it, and whether the current press began on a
    // drawn UI element (so it is the UI's and not the office's: it does not pan the camera).
    void SetHovered(SceneNode* control) { hovered_ = control; }
    void BeginPress(SceneNode* control, bool onUi) {
        held_ = control;
        pressOnUi_ = onUi;
    }
    // The press lets go of its control without firing, but stays the UI's until it ends.
    void DropHeld() { held_ = nullptr; }
    void EndPress() {
        held_ = nullptr;
        pressOnUi_ = false;
    }
    SceneNode* Hovered() const { return hovered_; }
    SceneNode* Held() const { return held_; }
    // Held down on this control and still over it.
    bool IsPressed(const SceneNode* control) const {
        return control && held_ == control && hovered_ == control;
    }
    bool PressStartedOnUi() const { return pressOnUi_; }

    // The stack, bottom first. A panel that opens goes on top; one asked for again while open
    // comes back to the top.
    void Opened(Panel& panel);
    void Closed(const Panel& panel);
    void Raise(const SceneNode* node);
    const std::vector<Panel*>& Stack() const { return stack_; }
    Panel* Top() const { return stack_.empty() ? nullptr : stack_.back(); }
    Panel* TopDialog() const;
    size_t DialogCount() const;
    // Open and not on top: drawn, but out of the pointer's reach.
    bool Covered(const SceneNode& node) const;

    // The keyboard's focus: the control (or 3D object) Enter presses, with the panel it was
    // reached in (null: the HUD, no panel open) and the ring drawn round it, in shares of the
    // screen's width and height (the window draws at its own pixels, the game lays out in units).
    // Nothing has the focus until the player uses Tab; a pointer press ends it.
    SceneNode* Focused() const { return focused_; }
    const SceneNode* FocusScope() const { return focusScope_; }
    void SetFocus(SceneNode* node, const SceneNode* scope) {
        focused_ = node;
        focusScope_ = scope;
    }
    void ClearFocus();
    const std::optional<Rect>& FocusRing() const { return focusRing_; }
    void SetFocusRing(std::optional<Rect> ring) { focusRing_ = ring; }
    // What had the focus in a panel (or the HUD) that another opened over: it gets it back when
    // the player returns there.
    void RememberFocus(const SceneNode* scope, SceneNode* node);
    SceneNode* RememberedFocus(const SceneNode* scope) const;

private:
    SceneNode* selected_ = nullptr;
    Slider* grabbed_ = nullptr;
    Rect grabbedRect_;
    SceneNode* hovered_ = nullptr;
    SceneNode* held_ = nullptr;
    bool pressOnUi_ = false;
    std::vector<Panel*> stack_;
    SceneNode* focused_ = nullptr;
    const SceneNode* focusScope_ = nullptr;
    std::optional<Rect> focusRing_;
    std::vector<std::pair<const SceneNode*, SceneNode*>> remembered_;
};

// A child of a canvas in the order the canvas draws its children (the pointer reaches them in
// the reverse order): the canvas's own children in tree order, then its open panels from the
// bottom of the stack up, the backdrop just before the topmost dialog, the overlays and the stack's mark
// last.
std::vector<const SceneNode*> DrawOrder(const SceneNode& canvas, const EventSystem* events);

// What the pointer is over in the UI: the topmost drawn element, and the control it belongs to.
struct UiHit {
    bool onUi = false;          // some visible image or control is under the point
    Button* control = nullptr;  // the control of the topmost element, when it is interactable
    Slider* slider = nullptr;   // the same for a slider
};
// Canvases in draw order (sortOrder, then as found) among the given roots and their subtrees.
std::vector<SceneNode*> CanvasesInOrder(const std::vector<SceneNode*>& roots);
// Its two steps: the active canvases in tree order, then a stable sort by sortOrder.
std::vector<SceneNode*> CanvasesInTreeOrder(const std::vector<SceneNode*>& roots);
void SortCanvases(std::vector<SceneNode*>& canvases);
// With the event system, its stack decides: a covered panel's controls take nothing, and the
// backdrop takes a press for the UI (or lets it through to the world, as its dialog says).
UiHit UiHitAt(const std::vector<SceneNode*>& roots, glm::vec2 screenPoint, glm::vec2 screen,
              const EventSystem* events = nullptr);
// The same among canvases already found, in draw order.
UiHit UiHitAmongCanvases(const std::vector<SceneNode*>& canvases, glm::vec2 screenPoint, glm::vec2 screen,
                         const EventSystem* events = nullptr);

}  // namespace df
