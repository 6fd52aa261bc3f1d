/*
 * Collects the page's pointer, wheel, pinch and key events in members between frames; Poll turns
 * them into one InputFrame and resets what counts for a single frame. What lasts, such as the
 * position, the held keys and the latest gamepad reading, stays for the next poll. While the
 * script has input queued, Poll returns that instead and leaves the page's events waiting.
 */
#include "platform/web/PointerInput.h"

#include <algorithm>

namespace df {

PointerInput::PointerInput(std::function<ScriptedInput&()> scripted, std::function<float()> height)
    : scripted_(std::move(scripted)), height_(std::move(height)) {}

glm::vec2 PointerInput::FromTop(glm::vec2 canvasPixel) const {
    return {canvasPixel.x, height_() - canvasPixel.y};
}

void PointerInput::Press(glm::vec2 canvasPixel, bool touch) {
    position_ = FromTop(canvasPixel);
    held_ = true;
    pressed_ = true;
    cancelled_ = false;
    touch_ = touch;
}

void PointerInput::Move(glm::vec2 canvasPixel) {
    position_ = FromTop(canvasPixel);
}

void PointerInput::Release(glm::vec2 canvasPixel) {
    position_ = FromTop(canvasPixel);
    held_ = false;
}

void PointerInput::Cancel() {
    // A press no frame has seen yet never happened; one a frame has seen ends without its release.
    if (!pressed_ && held_) cancelled_ = true;
    held_ = false;
    pressed_ = false;
}

void PointerInput::PressKey(Key key) {
    keys_.push_back(key);
    // A key that repeats while held is pressed again each time but enters this list once.
    if (std::find(held_keys_.begin(), held_keys_.end(), key) == held_keys_.end()) held_keys_.push_back(key);
}

void PointerInput::ReleaseKey(Key key) {
    held_keys_.erase(std::remove(held_keys_.begin(), held_keys_.end(), key), held_keys_.end());
}

void PointerInput::Pinch(bool pinching, float spread) {
    pinching_ = pinching;
    pinched_ = pinched_ || pinching;
    // Spreads multiply: 1.5 and then 2 within one frame give 3. Zero or less is ignored, since it
    // would wipe out the product.
    if (spread > 0.0f) spread_ *= spread;
}

InputFrame PointerInput::Poll() {
    ScriptedInput& script = scripted_();
    if (!script.Empty()) return script.Poll();
    InputFrame frame;
    frame.pointerDown = pressed_;
    // After a tap that began and ended between frames held_ is already false, so pressed_ makes it
    // held for this one frame.
    frame.pointerHeld = held_ || pressed_;
    frame.pointerCancelled = cancelled_;
    frame.touch = touch_;
    frame.pointer = position_;
    frame.keysHeld = held_keys_;
    frame.keysPressed = std::move(keys_);
    // A moved-from vector has no promised content, so it is emptied before new presses arrive.
    keys_.clear();
    HoldPressedKeys(frame);
    gamepadEdges_.Feed(gamepad_, frame);
    pressed_ = false;
    cancelled_ = false;
    frame.wheel = wheel_;
    wheel_ = 0.0f;
    frame.pinching = pinching_ || pinched_;
    frame.pinch = spread_;
    pinched_ = false;
    spread_ = 1.0f;
    return frame;
}

}  // namespace df
