#pragma once
// Character animation: the shared state graph and the controller that plays it.
#include "platform/AnimationController.h"
#include "platform/AnimationGraph.h"
