#pragma once
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Ui.h"

// The pieces of the small stages the UI's tests build: a 3D object that counts the presses on
// its click area, a laid-out node, and a control that reports its presses by name.
struct Clickable : df::Behaviour {
    int clicks = 0;
    void OnMouseDown() override { ++clicks; }
};

inline df::SceneNode& UiElement(df::SceneNode& parent, const char* name, glm::vec2 at, glm::vec2 size) {
    df::SceneNode& n = parent.AddChild(name);
    n.SetLocalPosition({at, 0.0f});
    n.AddComponent<df::RectTransform>().sizeDelta = size;
    return n;
}

inline df::Button& UiControl(df::SceneNode& parent, const char* name, glm::vec2 at, glm::vec2 size,
                             std::function<void(const std::string&)> pressed) {
    df::SceneNode& n = UiElement(parent, name, at, size);
    n.AddComponent<df::Image>();
    df::Button& b = n.AddComponent<df::Button>();
    b.onClick = [pressed = std::move(pressed), name = std::string(name)] { pressed(name); };
    return b;
}
