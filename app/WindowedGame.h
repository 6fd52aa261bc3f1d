#pragma once

#include "app/CommandLine.h"

namespace app {

// The game in a window: opens it, draws every frame, plays sound through OpenAL and runs the
// console's script between frames. Returns the exit code: 2 with one line on standard error when
// there is no display or no GL context to draw with.
int RunWindowed(const Options& options);

}  // namespace app
