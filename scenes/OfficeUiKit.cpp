#include "scenes/OfficeUiKit.h"

#include "platform/core/SceneNode.h"
#include "platform/ui/Ui.h"

namespace officeui {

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
    return label;
}

df::Image& Picture(df::SceneNode& parent, const std::string& name, const std::string& sprite, glm::vec2 at,
                   glm::vec2 size) {
    return Box(parent, name, at, size).AddComponent<df::Image>(sprite);
}

df::Image& Bar(df::SceneNode& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
    Backed(parent, name + "Back", at, size, "bar_back", kRowColour);
    df::Image& bar = Picture(parent, name, "bar_fill", at, size);
    bar.filled = true;
    bar.color = kBarColour;
    return bar;
}

df::Button& Control(df::SceneNode& parent, const std::string& name, const std::string& caption, glm::vec2 at,
                    glm::vec2 size, std::function<void()> onClick) {
    df::SceneNode& node = Backed(parent, name, at, size, "button", kButtonColour);
    Label(node, "Caption", caption, {0.0f, 0.0f}, size, 22.0f);
    df::Button& button = node.AddComponent<df::Button>();
    button.onClick = std::move(onClick);
    return button;
}

df::Button& CloseControl(df::SceneNode& window, const std::string& name, std::function<void()> onClick) {
    const auto* rect = window.GetComponent<df::RectTransform>();
    const glm::vec2 corner = rect ? rect->sizeDelta * 0.5f - glm::vec2(36.0f) : glm::vec2(0.0f);
    df::Button& close = Control(window, name, "X", corner, {52.0f, 52.0f}, std::move(onClick));
    if (auto* image = close.Node().GetComponent<df::Image>()) image->color = kCloseColour;
    return close;
}

df::SceneNode& Window(df::SceneNode& canvas, const std::string& name, glm::vec2 at, glm::vec2 size) {
    df::SceneNode& window = Backed(canvas, name, at, size, "panel", kPanelColour);
    window.SetActive(false);
    return window;
}

}  // namespace officeui
