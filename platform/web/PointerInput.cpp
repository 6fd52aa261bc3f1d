#include "platform/web/PointerInput.h"

namespace df {

PointerInput::PointerInput(std::function<ScriptedInput&()> scripted, std::function<float()> height)
    : scripted_(std::move(scripted)), height_(std::move(height)) {}

glm::vec2 PointerInput::FromTop(glm::vec2 canvasPixel) const {
    return {canvasPixel.x, height_() - canvasPixel.y};
}

void PointerInput::Press(glm::vec2 canvasPixel) {
    position_ = FromTop(canvasPixel);
    held_ = true;
    pressed_ = true;
}

void PointerInput::Move(glm::vec2 canvasPixel) {
    position_ = FromTop(canvasPixel);
}

void PointerInput::Release(glm::vec2 canvasPixel) {
    position_ = FromTop(canvasPixel);
    held_ = false;
}

InputFrame PointerInput::Poll() {
    ScriptedInput& script = scripted_();
    if (!script.Empty()) return script.Poll();
    InputFrame frame;
    frame.pointerDown = pressed_;
    frame.pointerHeld = held_ || pressed_;
    frame.pointer = position_;
    frame.keysPressed = std::move(keys_);
    keys_.clear();
    pressed_ = false;
    return frame;
}

}  // namespace df
