#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace df {

class Button;
class Text;

// A panel or a dialog of the UI's stack: a node of a canvas (a direct child of it) that opens by
// becoming active and closes by becoming inactive. The last one opened is on top: it draws over
// the others and only it takes the pointer. A dialog also dims everything drawn before it, and
// while one is open the controls behind it are out of reach.
class Panel : public Behaviour {
public:
    bool dialog = false;
    // Whether a press on the dimmed screen around a dialog stays with the UI. A dialog that leaves
    // the world live under it (the world's own rules decide what a press there does) lets it through.
    bool blocksWorld = true;
    // Pressed when the player asks to go back (Escape) while this one is on top; a dialog without
    // a harmless answer has none, and Escape then leaves it open.
    Button* closeControl = nullptr;

    void OnEnable() override;
    void OnDisable() override;
};

// The dimmed screen behind the top dialog: a node of the canvas with an image stretched over the
// whole screen. The stack draws it just before the topmost dialog; it is active while a dialog is.
class Backdrop : public Component {};

// A child of a canvas that draws over the stack but never takes the pointer: what points at or
// marks a control of whichever panel is on top.
class Overlay : public Component {};

// "1 of 3": shown on the top dialog while others wait under it. Text is the mark's caption. It is
// drawn over the stack, as an overlay is.
class StackMark : public Component {
public:
    Text* caption = nullptr;
};

// Keeps the backdrop and the mark of its canvas in step with the stack, after the frame's updates
// have opened and closed what they do.
class PanelStackView : public Behaviour {
public:
    SceneNode* backdrop = nullptr;
    StackMark* mark = nullptr;
    void LateUpdate() override;
};

}  // namespace df
