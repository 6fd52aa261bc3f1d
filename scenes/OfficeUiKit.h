#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace df {
class SceneNode;
class Text;
class Image;
class Button;
}  // namespace df

// Small builders for the office UI on its 1280x720 canvas. `at` is the node's pivot (its centre)
// relative to its parent's pivot, in pixels; `size` its rect.
namespace officeui {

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
// The answer Escape gives for the window: its harmless one (stay, cancel, later).
void SetEscapeAnswer(df::SceneNode& window, df::Button& answer);
// The canvas's dimmed backdrop and its "1 of N" mark, kept in step with the stack.
void StackLayer(df::SceneNode& canvas);

}  // namespace officeui
