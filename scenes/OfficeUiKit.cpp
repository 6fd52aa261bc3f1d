/*
 * Builds the nodes of the UI in two separate steps. The builders add a child under the given
 * parent, layering a picture, text or button over the plain rect that Box makes, and return a
 * reference so that the caller can go on wiring it. The placement functions Pin, Stretch and
 * Resting only compute values, which Shape then stores on a node for both screen shapes. Windows
 * also carry a panel component, which the close control, the dialog flag and the Escape answer
 * look up, so the window has to be built before these are applied.
 */
#include "scenes/OfficeUiKit.h"

#include <algorithm>

#include "platform/core/SceneNode.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"
#include "scenes/art/UiPalette.h"

namespace df::game {

namespace officeui {

df::SceneNode& UiCanvas(df::SceneNode& root) {
    df::SceneNode& canvas = root.AddChild("Canvas");
    canvas.AddComponent<df::Canvas>();
    canvas.AddComponent<df::CanvasScaler>();
    return canvas;
}

// Gives the node its rect at once; StackLayer relies on this when it uses a backed node's rect
// unchecked.
df::SceneNode& Box(df::SceneNode& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
    df::SceneNode& node = parent.AddChild(name);
    node.AddComponent<df::RectTransform>().sizeDelta = size;
    node.SetLocalPosition({at, 0.0f});
    return node;
}

df::SceneNode& Backed(df::SceneNode& parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                      const std::string& sprite, glm::vec4 colour) {
    df::SceneNode& node = Box(parent, name, at, size);
    node.AddComponent<df::Image>(sprite).color = colour;
    return node;
}

df::Text& Label(df::SceneNode& parent, const std::string& name, const std::string& text, glm::vec2 at,
                glm::vec2 size, float fontSize) {
    df::Text& label = Box(parent, name, at, size).AddComponent<df::Text>(text);
    label.fontSize = fontSize;
    label.color = palette::kText;
    return label;
}

df::Image& Picture(df::SceneNode& parent, const std::string& name, const std::string& sprite, glm::vec2 at,
                   glm::vec2 size) {
    return Box(parent, name, at, size).AddComponent<df::Image>(sprite);
}

df::Image& Bar(df::SceneNode& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
    // The track is a sibling of the fill, not its parent, so moving or hiding the returned bar's
    // node leaves the track as it was.
    Backed(parent, name + "Back", at, size, "bar_back", palette::kBarTrack);
    df::Image& bar = Picture(parent, name, "bar_fill", at, size);
    bar.filled = true;
    bar.color = palette::kBar;
    return bar;
}

df::Button& Control(df::SceneNode& parent, const std::string& name, const std::string& caption, glm::vec2 at,
                    glm::vec2 size, std::function<void()> onClick, const std::string& icon) {
    df::SceneNode& node = Backed(parent, name, at, size, "button", palette::kButton);
    // The caption keeps a margin inside the button; an icon takes a square at its left.
    const float margin = 12.0f;
    // A button 80 high gets the full 40 (80 - 24 is 56, capped), one 50 high gets 26.
    const float iconSide = icon.empty() ? 0.0f : std::min(size.y - 2.0f * margin, 40.0f);
    if (!icon.empty() && caption.empty()) {
        Picture(node, "Icon", icon, {0.0f, 0.0f}, glm::vec2(std::min(size.x, size.y) - 2.0f * margin));
    } else {
        if (!icon.empty())
            Picture(node, "Icon", icon, {-size.x * 0.5f + margin + iconSide * 0.5f, 0.0f},
                    glm::vec2(iconSide));
        // Moving the caption by half the icon and gap, and narrowing it by twice that, keeps its
        // right margin. At 200 x 80 with an icon, the icon spans -88 to -48; the shift is 23 and
        // the width 130, so the caption spans -42 to 88.
        const float shift = icon.empty() ? 0.0f : (iconSide + 6.0f) * 0.5f;
        Label(node, "Caption", caption, {shift, 0.0f}, {size.x - 2.0f * margin - 2.0f * shift, size.y - 8.0f},
              24.0f);
    }
    df::Button& button = node.AddComponent<df::Button>();
    button.onClick = std::move(onClick);
    return button;
}

df::Button& CloseControl(df::SceneNode& window, const std::string& name, std::function<void()> onClick) {
    const auto* rect = window.GetComponent<df::RectTransform>();
    const glm::vec2 side(kControlSide);
    // The centre of a control 8 units inside the corner: a 600 x 400 window gives (252, 152).
    // Without a rect it falls back to the window's centre.
    const glm::vec2 corner = rect ? rect->sizeDelta * 0.5f - side * 0.5f - glm::vec2(8.0f) : glm::vec2(0.0f);
    df::Button& close = Control(window, name, "", corner, side, std::move(onClick), "icon_close");
    // In the corner whatever size the window takes on this screen.
    Shape(close.Node(), Pin({1, 1}, {-8, -8}, side));
    if (auto* image = close.Node().GetComponent<df::Image>()) {
        image->sprite = "button_round";
        image->color = palette::kClose;
    }
    // Replaces any answer set before, so a dialog that wants another button for Escape must set it
    // after this call.
    SetEscapeAnswer(window, close);
    // The caption is empty, so the name has to be given separately.
    close.Node().AddComponent<df::SpokenName>("Close");
    return close;
}

df::SceneNode& Window(df::SceneNode& canvas, const std::string& name, glm::vec2 at, glm::vec2 size) {
    df::SceneNode& window = Backed(canvas, name, at, size, "panel", palette::kPanel);
    // Opaque: a panel over another never lets the one below read through.
    window.GetComponent<df::Image>()->color.a = 1.0f;
    window.AddComponent<df::Panel>();
    window.SetActive(false);
    return window;
}

df::SceneNode& AsDialog(df::SceneNode& window) {
    if (auto* panel = window.GetComponent<df::Panel>()) panel->dialog = true;
    return window;
}

df::SceneNode& DialogWindow(df::SceneNode& canvas, const std::string& name, glm::vec2 at, glm::vec2 size) {
    return AsDialog(Window(canvas, name, at, size));
}

void SetEscapeAnswer(df::SceneNode& window, df::Button& answer) {
    // Does nothing on a node without a panel. The panel keeps only the button's address, so the
    // button must outlive that use.
    if (auto* panel = window.GetComponent<df::Panel>()) panel->closeControl = &answer;
}

void StackLayer(df::SceneNode& canvas) {
    df::SceneNode& backdrop =
        Backed(canvas, "Backdrop", {640.0f, 360.0f}, {0.0f, 0.0f}, "", palette::kBackdrop);
    // Anchors in opposite corners with a zero size make the backdrop span the whole canvas.
    auto* layout = backdrop.GetComponent<df::RectTransform>();
    layout->anchorMin = {0.0f, 0.0f};
    layout->anchorMax = {1.0f, 1.0f};
    backdrop.AddComponent<df::Backdrop>();
    backdrop.SetActive(false);
    df::SceneNode& mark =
        Backed(canvas, "StackMark", {0.0f, 0.0f}, {110.0f, 38.0f}, "button_round", palette::kStackMark);
    df::StackMark& stackMark = mark.AddComponent<df::StackMark>();
    stackMark.caption = &Label(mark, "Text", "", {0.0f, 0.0f}, {100.0f, 32.0f}, 20.0f);
    mark.SetActive(false);
    auto& view = canvas.AddComponent<df::PanelStackView>();
    view.backdrop = &backdrop;
    view.mark = &stackMark;
}

// Turns an edge-to-edge offset into one for the centre. Anchor (1, 1), offset -8 and size 80 give
// -8 - 40 = -48, so the node's right edge ends 8 from the parent's; a centre anchor needs no
// correction.
df::Placement Pin(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    // The pivot stays at the centre, where the node's own children are placed from.
    return Stretch(anchor, anchor, glm::vec2(0.5f), offset + (glm::vec2(0.5f) - anchor) * size, size);
}

df::Placement Stretch(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 offset,
                      glm::vec2 sizeDelta) {
    df::Placement p;
    p.anchorMin = anchorMin;
    p.anchorMax = anchorMax;
    p.pivot = pivot;
    p.anchoredPosition = offset;
    p.sizeDelta = sizeDelta;
    return p;
}

void Shape(df::SceneNode& node, const df::Placement& wide, const df::Placement& upright) {
    // Reuses an existing layout, so shaping a node again replaces both placements instead of
    // adding a second component.
    auto& shaped = node.GetComponent<df::ShapedLayout>() ? *node.GetComponent<df::ShapedLayout>()
                                                         : node.AddComponent<df::ShapedLayout>();
    shaped.wide = wide;
    shaped.upright = upright;
}

void Shape(df::SceneNode& node, const df::Placement& both) {
    Shape(node, both, both);
}

void ShapeAt(df::SceneNode& node, glm::vec2 wideAt, glm::vec2 wideSize, glm::vec2 uprightAt,
             glm::vec2 uprightSize) {
    Shape(node, Pin({0.5f, 0.5f}, wideAt, wideSize), Pin({0.5f, 0.5f}, uprightAt, uprightSize));
}

// A panel too large for the room between the bands shrinks into it, so the money stays in sight
// above it and the controls that switch panels below it.
df::Placement Resting(glm::vec2 size) {
    // Half the difference of the bands is the middle of the room between them: (104 - 96) / 2
    // lifts the panel 4 units above the canvas centre.
    df::Placement p = Pin({0.5f, 0.5f}, {0, (kBottomHud - kTopBarHeight) * 0.5f}, size);
    p.fitInsets = {0, kBottomHud, 0, kTopBarHeight};
    return p;
}

df::Placement RestingUpright(glm::vec2 size) {
    // The upright bands differ more, so the lift is (294 - 184) / 2 = 55 units, whatever the
    // canvas height.
    df::Placement p = Pin({0.5f, 0.5f}, {0, (kUprightBottomHud - kUprightTopBarHeight) * 0.5f}, size);
    p.fitInsets = {0, kUprightBottomHud, 0, kUprightTopBarHeight};
    return p;
}

df::SceneNode& RestingWindow(df::SceneNode& canvas, const std::string& name, glm::vec2 size) {
    df::SceneNode& window = Window(canvas, name, {640.0f, 360.0f}, size);
    Shape(window, Resting(size), RestingUpright(size));
    return window;
}

}  // namespace officeui

}  // namespace df::game
