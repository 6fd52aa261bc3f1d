#pragma once
#include <deque>
#include <glm/glm.hpp>
#include <vector>

namespace df {

enum class Key { Alpha1, Alpha2, Keypad1, Keypad2, Escape, Space, Enter };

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
    // The window lost or regained the player's attention in this frame: it lost the focus or
    // was minimised, or the browser tab was hidden or shown again. Backends raise these.
    bool focusLost = false;
    bool focusGained = false;
};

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
    bool Empty() const { return frames_.empty(); }
    InputFrame Poll() override;

private:
    // One queued frame, or the held frames of a drag: move k of moves is at from + (to - from) * k /
    // moves. The moves are made as they are read, so a long drag takes no more memory than a short one.
    struct Queued {
        InputFrame frame;
        glm::vec2 from{0.0f}, to{0.0f};
        int moves = 0;
        int done = 0;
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
    // The key is this frame's no more: the UI took it (Escape closing the top panel).
    void ConsumeKey(Key key);
    bool PointerCancelled() const { return frame_.pointerCancelled; }
    bool Touch() const { return frame_.touch; }
    bool FocusLost() const { return frame_.focusLost; }
    bool FocusGained() const { return frame_.focusGained; }

private:
    InputFrame frame_;
};

}  // namespace df
