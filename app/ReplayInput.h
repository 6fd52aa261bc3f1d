#pragma once
#include <string>
#include <vector>

#include "platform/ui/Input.h"

namespace app {

// The console's words for keys ("escape", "shift+tab", "pad-a", ...), both ways; keypad: the
// keypad's digits too ("keypad1", "keypad2").
bool KeyFromWord(const std::string& word, df::Key& key, bool keypad);
const char* WordOfKey(df::Key key);
extern const char* const kKeyWords;

// The player's input as a record gives it back: a pointer and keys that stay where the last line
// left them, and what happens once (a press, a wheel's turn) taken by the next frame that polls.
// A record writes one frame's input as these changes, so a replay polls the very frame the
// recording game polled.
class ReplayInput final : public df::InputSource {
public:
    // A line of the record has spoken: from now on the replay's input stands for the player's.
    bool Engaged() const { return engaged_; }
    void Engage() { engaged_ = true; }

    void PointerDown(glm::vec2 at);
    void PointerMove(glm::vec2 at) { state_.pointer = at; }
    void PointerUp(glm::vec2 at);
    // Held without a press: a record's cut falls in the middle of the press.
    void PointerHold(glm::vec2 at);
    void PointerCancel() { state_.pointerCancelled = true; }
    void SetTouch(bool touch) { state_.touch = touch; }
    // Down: pressed in the next frame and held until it comes up. Hold: held without a press (it
    // went down while the window looked away).
    void KeyDown(df::Key key);
    void KeyHold(df::Key key);
    void KeyUp(df::Key key);
    void Wheel(float notches) { state_.wheel += notches; }
    void Focus(bool gained) { (gained ? state_.focusGained : state_.focusLost) = true; }
    void Stick(glm::vec2 stick) { state_.stick = stick; }
    // A pinch's spread in the next frame; it goes on (at a spread of 1) until PinchEnd.
    void Pinch(float scale);
    void PinchEnd() { state_.pinching = false; }

    df::InputFrame Poll() override;

private:
    df::InputFrame state_;  // keysHeld: the keys held now, without this frame's presses
    bool engaged_ = false;
};

}  // namespace app
