#pragma once
#include "platform/ui/Gamepad.h"

namespace df {

// The first gamepad the browser maps to its standard layout, as the Gamepad API reads it now:
// buttons 0 (A), 1 (B), 4 and 5 (the shoulders), axes 0 and 1 the left stick with y down.
GamepadReading ReadBrowserGamepad();

}  // namespace df
