#include "platform/ui/Input.h"

#include <algorithm>

namespace df {

void ScriptedInput::PressKey(Key key) {
    InputFrame f;
    f.pointer = last_;
    f.keysPressed.push_back(key);
    Push(std::move(f));
}

void ScriptedInput::Tap(glm::vec2 position) {
    InputFrame f;
    f.pointerDown = true;
    f.pointerHeld = true;
    f.pointer = position;
    Push(std::move(f));
    last_ = position;
    InputFrame up;
    up.pointer = position;
    Push(std::move(up));
}

void ScriptedInput::Drag(glm::vec2 from, glm::vec2 to, int frames) {
    frames = std::max(frames, 1);
    InputFrame down;
    down.pointerDown = true;
    down.pointerHeld = true;
    down.pointer = from;
    Push(std::move(down));
    for (int i = 1; i <= frames; ++i) {
        InputFrame held;
        held.pointerHeld = true;
        held.pointer = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
        Push(std::move(held));
    }
    InputFrame up;
    up.pointer = to;
    Push(std::move(up));
    last_ = to;
}

void ScriptedInput::Focus(bool gained) {
    InputFrame f;
    f.pointer = last_;
    (gained ? f.focusGained : f.focusLost) = true;
    Push(std::move(f));
}

InputFrame ScriptedInput::Poll() {
    if (frames_.empty()) {
        InputFrame idle;
        idle.pointer = last_;
        return idle;
    }
    InputFrame f = std::move(frames_.front());
    frames_.pop_front();
    last_ = f.pointer;
    return f;
}

bool Input::GetKeyDown(Key key) const {
    return std::find(frame_.keysPressed.begin(), frame_.keysPressed.end(), key) != frame_.keysPressed.end();
}

}  // namespace df
