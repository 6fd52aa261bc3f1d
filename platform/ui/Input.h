#pragma once
#include <deque>
#include <glm/glm.hpp>
#include <vector>

namespace df {

// Keys of the keyboard and buttons of a gamepad. BackTab is Tab with Shift held. The gamepad's
// buttons are named for what they do, whichever pad or browser reports them: press (A), and the
// shoulders' previous and next. Back closes what is on top and nothing more: a gamepad's B, and
// the page's Escape (a page has nothing to quit to).
enum class Key {
    Alpha1,
    Alpha2,
    Keypad1,
    Keypad2,
    Escape,
    Space,
    Enter,
    Tab,
    BackTab,
    Left,
    Right,
    Up,
    Down,
    Plus,
    Minus,
    PadPress,
    Back,
    PadPrevious,
    PadNext,
};

// The input of one frame: the primary pointer (a mouse button, or the first touch) and the keys
// that went down. Positions are in pixels with the origin at the bottom left of the screen.
struct InputFrame {
    bool pointerDown = false;  // went down in this frame
    bool pointerHeld = false;  // is down now
    // The press ended without a release: the browser took the touch back (a system gesture, a
    // palm). Nothing fires, as if the finger had slid off.
    bool pointerCancelled = false;
    // The pointer is a finger: between touches it is nowhere, so nothing is hovered.
    bool touch = false;
    glm::vec2 pointer{0.0f};
    std::vector<Key> keysPressed;
    // The keys down now (a key that went down in this frame among them): what is held to keep
    // moving, the arrows.
    std::vector<Key> keysHeld;
    // A gamepad's left stick: -1..1 each way, x to the right and y up, 0 inside its dead zone.
    glm::vec2 stick{0.0f};
    // The window lost or regained the player's attention in this frame: it lost the focus or
    // was minimised, or the browser tab was hidden or shown again. Backends raise these.
    bool focusLost = false;
    bool focusGained = false;
    // The mouse wheel's turn in this frame, in notches (a trackpad gives fractions); positive
    // turns away from the player, towards the scene.
    float wheel = 0.0f;
    // Two fingers: pinching holds from the second finger's touch until every finger of the gesture
    // has lifted, and pinch is how many times further apart they are than in the last frame.
    bool pinching = false;
    float pinch = 1.0f;
};

// A key that went down in the frame is held in it too, however soon it came up again.
void HoldPressedKeys(InputFrame& frame);

class InputSource {
public:
    virtual ~InputSource() = default;
    virtual InputFrame Poll() = 0;
};

// Input for tests and the console: frames queued in advance; once they run out the pointer rests
// where it was last, released, and no key is pressed.
class ScriptedInput final : public InputSource {
public:
    void Push(InputFrame frame);
    void PressKey(Key key);
    void Tap(glm::vec2 position);
    // Down at from, moved evenly to to over the given frames, then released.
    void Drag(glm::vec2 from, glm::vec2 to, int frames);
    // The window loses (false) or regains (true) the focus in the next frame.
    void Focus(bool gained);
    // The wheel turns by notches in the next frame, the pointer resting where it was.
    void Wheel(float notches);
    // Two fingers centred on centre move apart to scale times their distance over the given
    // frames (a scale below 1 brings them together), then lift. The first finger is the pointer:
    // it goes down a frame before the second, then moves with the spread.
    void Pinch(glm::vec2 centre, float scale, int frames);
    bool Empty() const { return frames_.empty(); }
    InputFrame Poll() override;

private:
    // Down at from, held while moving to to, then released; every held frame of a pinch spreads the
    // fingers by pinchStep (0: one finger).
    void Gesture(glm::vec2 from, glm::vec2 to, int frames, float pinchStep);

    // One queued frame, or the held frames of a drag: move k of moves is at from + (to - from) * k /
    // moves. The moves are made as they are read, so a long drag takes no more memory than a short one.
    struct Queued {
        InputFrame frame;
        glm::vec2 from{0.0f}, to{0.0f};
        int moves = 0;
        int done = 0;
        float pinchStep = 0.0f;  // the spread of each held frame of a pinch; 0 for a drag
    };
    std::deque<Queued> frames_;
    glm::vec2 last_{0.0f};
};

// What the game reads of this frame's input.
class Input {
public:
    void Set(InputFrame frame) { frame_ = std::move(frame); }
    bool GetMouseButtonDown() const { return frame_.pointerDown; }
    bool GetMouseButton() const { return frame_.pointerHeld; }
    glm::vec3 MousePosition() const { return {frame_.pointer, 0.0f}; }
    bool GetKeyDown(Key key) const;
    bool GetKey(Key key) const;
    glm::vec2 Stick() const { return frame_.stick; }
    // The key is this frame's no more, pressed or held: the UI took it (Escape closing the top
    // panel, an arrow moving a slider).
    void ConsumeKey(Key key);
    bool PointerCancelled() const { return frame_.pointerCancelled; }
    bool Touch() const { return frame_.touch; }
    bool FocusLost() const { return frame_.focusLost; }
    bool FocusGained() const { return frame_.focusGained; }
    float WheelNotches() const { return frame_.wheel; }
    bool Pinching() const { return frame_.pinching; }
    float PinchScale() const { return frame_.pinch; }

private:
    InputFrame frame_;
};

}  // namespace df
