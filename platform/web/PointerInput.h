#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/ui/Gamepad.h"
#include "platform/ui/Input.h"

namespace df {

// The page's pointer and keys as one frame's input. The page passes the primary pointer only (the
// mouse's left button, or the first finger down until it lifts); positions are in canvas pixels
// from the top left, as the browser counts them, and come out with the origin at the bottom left.
//
// Events arrive between frames. A press is seen by the next frame even when the finger lifted again
// before that frame ran, so a quick tap is never lost. Input the console queued (its taps and
// drags) runs first, so scripts drive the page as they drive the headless game.
class PointerInput final : public InputSource {
public:
    // scripted: the world's queued input of the moment; height: the canvas height in pixels.
    PointerInput(std::function<ScriptedInput&()> scripted, std::function<float()> height);

    // touch: the pointer is a finger (it hovers nothing once lifted).
    void Press(glm::vec2 canvasPixel, bool touch = false);
    void Move(glm::vec2 canvasPixel);
    void Release(glm::vec2 canvasPixel);
    // The browser took the press back (pointercancel): it ends without a release.
    void Cancel();
    // A key went down; it is held until it comes up again, or until the page loses the focus (a
    // key let go in another window is never heard of).
    void PressKey(Key key);
    void ReleaseKey(Key key);
    void ReleaseKeys() { held_keys_.clear(); }
    // The gamepad as the page read it just before this frame.
    void SetGamepad(const GamepadReading& reading) { gamepad_ = reading; }
    // Notches of the wheel, added up until the next frame.
    void Wheel(float notches) { wheel_ += notches; }
    // Two fingers: the page says when the gesture becomes a pinch and when its last finger lifts
    // (pinching), and how many times further apart the fingers moved (spread; 1 when only the
    // state changed). A pinch that began and ended between two frames still reaches the next one.
    void Pinch(bool pinching, float spread);

    InputFrame Poll() override;
    // A press came that no frame has read yet.
    bool PressUnseen() const { return pressed_; }

private:
    glm::vec2 FromTop(glm::vec2 canvasPixel) const;

    std::function<ScriptedInput&()> scripted_;
    std::function<float()> height_;
    glm::vec2 position_{0.0f};
    bool held_ = false;
    bool pressed_ = false;    // since the last frame
    bool cancelled_ = false;  // since the last frame
    bool touch_ = false;
    std::vector<Key> keys_;
    std::vector<Key> held_keys_;
    GamepadReading gamepad_;
    GamepadEdges gamepadEdges_;
    float wheel_ = 0.0f;
    bool pinching_ = false;
    bool pinched_ = false;  // since the last frame
    float spread_ = 1.0f;   // since the last frame
};

}  // namespace df
