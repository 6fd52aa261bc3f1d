#pragma once
#include "platform/animation/AnimationGraph.h"

namespace df::game {

// The rig every employee shares: standing, sitting, typing, talking, walking and drinking, entered
// standing ("Idle Stand"). Built on first use and kept for the life of the program.
const AnimationGraph& EmployeeAnimationGraph();

}  // namespace df::game
