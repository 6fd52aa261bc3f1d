#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace df {
class SceneNode;
struct Placement;
class Text;
class Image;
class Button;
}  // namespace df

namespace df::game {

// Small builders for the UI. A canvas is 720 units on the screen's shorter side (see
// df::CanvasScaler). `at` is the node's pivot (its centre) relative to its parent's pivot, in units;
// `size` its rect. Shape() then anchors a node to its parent's edges, one way on a landscape canvas
// and another on an upright one.
namespace officeui {

// The smallest control and text, in units: 44 and 12.6 CSS pixels on a phone 412 pixels across.
inline constexpr float kControlSide = 80.0f;
inline constexpr float kSmallText = 22.0f;

// The office HUD's bands, in units: the top bar (one row across a landscape screen, two on an
// upright one, with room at the left for the back control), and the controls at the bottom (one
// row, or a 2 x 2 grid under a row of the side controls). Panels rest between them.
inline constexpr float kTopBarHeight = 96.0f;
inline constexpr float kUprightTopBarHeight = 184.0f;
inline constexpr float kBackRoom = 150.0f;
inline constexpr float kBottomHud = 104.0f;
inline constexpr float kUprightBottomHud = 294.0f;

// The notice draws over every scene's canvas.
inline constexpr int kNoticeSortOrder = 10;

// A scene's canvas, laid out for 1280x720 and scaled to the window.
df::SceneNode& UiCanvas(df::SceneNode& root);

df::SceneNode& Box(df::SceneNode& parent, const std::string& name, glm::vec2 at, glm::vec2 size);
// A box with a background image.
df::SceneNode& Backed(df::SceneNode& parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                      const std::string& sprite, glm::vec4 colour);
df::Text& Label(df::SceneNode& parent, const std::string& name, const std::string& text, glm::vec2 at,
                glm::vec2 size, float fontSize = 24.0f);
df::Image& Picture(df::SceneNode& parent, const std::string& name, const std::string& sprite, glm::vec2 at,
                   glm::vec2 size);
// A horizontal bar whose fill shows a level from 0 to 1.
df::Image& Bar(df::SceneNode& parent, const std::string& name, glm::vec2 at, glm::vec2 size);
// A button with a caption and, when given, an icon before it; it is named after the operation it
// calls.
df::Button& Control(df::SceneNode& parent, const std::string& name, const std::string& caption, glm::vec2 at,
                    glm::vec2 size, std::function<void()> onClick, const std::string& icon = "");
// The round close control in a window's top right corner.
df::Button& CloseControl(df::SceneNode& window, const std::string& name, std::function<void()> onClick);
// A panel, inactive until an operation opens it; opened, it goes on top of the UI's stack. Its
// close control (CloseControl) is what Escape presses.
df::SceneNode& Window(df::SceneNode& canvas, const std::string& name, glm::vec2 at, glm::vec2 size);
// A window that asks something: opaque, and while open it dims the screen behind it and keeps
// every press for itself.
df::SceneNode& DialogWindow(df::SceneNode& canvas, const std::string& name, glm::vec2 at, glm::vec2 size);
// Makes a window a dialog, as DialogWindow does.
df::SceneNode& AsDialog(df::SceneNode& window);
// The answer Escape gives for the window: its harmless one (stay, cancel, later).
void SetEscapeAnswer(df::SceneNode& window, df::Button& answer);
// The canvas's dimmed backdrop and its "1 of N" mark, kept in step with the stack.
void StackLayer(df::SceneNode& canvas);

// Where panels rest: centred between the HUD's bands, on a landscape and on an upright canvas.
df::Placement Resting(glm::vec2 size);
df::Placement RestingUpright(glm::vec2 size);
// A panel, inactive until an operation opens it, resting between the HUD's bands.
df::SceneNode& RestingWindow(df::SceneNode& canvas, const std::string& name, glm::vec2 size);

// The node `offset` units from the anchor point of its parent, measured from the same point of the
// node: pinned to the top right corner, its own top right corner sits there. Its pivot stays at
// its centre, so the children built around it stay in place.
df::Placement Pin(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
// Stretched between two anchor points, grown by sizeDelta. The pivot also places the node's
// children that are not anchored themselves.
df::Placement Stretch(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 offset,
                      glm::vec2 sizeDelta);
// Where the node goes on a landscape and on an upright canvas.
void Shape(df::SceneNode& node, const df::Placement& wide, const df::Placement& upright);
void Shape(df::SceneNode& node, const df::Placement& both);
// A node placed from its parent's centre, at one place and size on a landscape canvas and at
// another upright.
void ShapeAt(df::SceneNode& node, glm::vec2 wideAt, glm::vec2 wideSize, glm::vec2 uprightAt,
             glm::vec2 uprightSize);

}  // namespace officeui

}  // namespace df::game
