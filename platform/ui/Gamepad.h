#pragma once
#include <glm/vec2.hpp>

#include "platform/ui/Input.h"

namespace df {

// A gamepad as its backend reads it at one moment: the left stick (-1..1 each way, y up) and the
// four buttons the game uses, down or not. The desktop reads GLFW's gamepad mappings, the page
// the browser's standard mapping; both come to the game as the same keys and stick.
struct GamepadReading {
    bool connected = false;
    glm::vec2 stick{0.0f};
    bool a = false;              // presses what has the focus
    bool b = false;              // back: closes the top panel
    bool leftShoulder = false;   // the focus to the previous control
    bool rightShoulder = false;  // and to the next
};

// Turns a backend's readings, one a frame, into the frame's input: a button that went down since
// the last reading is pressed (and held while down), the stick reads 0 inside its dead zone and
// reaches 1 at the edge of its travel.
class GamepadEdges {
public:
    // Worn sticks rest a little off their middle.
    static constexpr float kDeadZone = 0.25f;

    void Feed(const GamepadReading& reading, InputFrame& frame);

private:
    bool down_[4] = {false, false, false, false};
};

}  // namespace df
