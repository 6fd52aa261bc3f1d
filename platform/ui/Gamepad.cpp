/*
 * Compares each gamepad reading with the button states kept from the last one, and adds the
 * resulting keys and stick to the frame.
 */
#include "platform/ui/Gamepad.h"

#include <glm/geometric.hpp>

namespace df {

void GamepadEdges::Feed(const GamepadReading& reading, InputFrame& frame) {
    // A disconnected pad counts as all buttons up, so one still down on reconnecting is pressed
    // anew.
    const bool now[4] = {reading.connected && reading.a, reading.connected && reading.b,
                         reading.connected && reading.leftShoulder,
                         reading.connected && reading.rightShoulder};
    const Key keys[4] = {Key::PadPress, Key::Back, Key::PadPrevious, Key::PadNext};
    for (int i = 0; i < 4; ++i) {
        if (now[i] && !down_[i]) frame.keysPressed.push_back(keys[i]);
        if (now[i]) frame.keysHeld.push_back(keys[i]);
        down_[i] = now[i];
    }
    const float tilt = reading.connected ? glm::length(reading.stick) : 0.0f;
    // Past the dead zone the travel starts from 0 again, so the slowest pan is slow.
    if (!(tilt > kDeadZone)) return;
    // A tilt of 0.625 gives 0.375 / 0.75 = 0.5; the cap holds corner tilts longer than 1 to 1.
    const float reach = glm::min((tilt - kDeadZone) / (1.0f - kDeadZone), 1.0f);
    frame.stick = reading.stick / tilt * reach;
}

}  // namespace df
