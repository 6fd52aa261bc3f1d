/*
 * Samples the browser's gamepads and turns the first usable one into a reading; with none, the
 * default reading comes back.
 */
#include "platform/web/BrowserGamepad.h"

#include <emscripten/html5.h>

#include <string>

namespace df {

GamepadReading ReadBrowserGamepad() {
    GamepadReading r;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return r;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) continue;
        // The counts cover the highest indexes read below, axis 1 and button 5.
        if (std::string(pad.mapping) != "standard" || pad.numAxes < 2 || pad.numButtons < 6) continue;
        r.connected = true;
        // The browser's y grows downward, so a stick pushed fully up, -1, reads as 1.
        r.stick = {static_cast<float>(pad.axis[0]), -static_cast<float>(pad.axis[1])};
        r.a = pad.digitalButton[0] != 0;
        r.b = pad.digitalButton[1] != 0;
        r.leftShoulder = pad.digitalButton[4] != 0;
        r.rightShoulder = pad.digitalButton[5] != 0;
        break;
    }
    return r;
}

}  // namespace df
