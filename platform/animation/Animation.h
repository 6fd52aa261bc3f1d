#pragma once
// Character animation: the shared state graph and the controller that plays it.
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationGraph.h"
