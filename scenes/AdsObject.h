#pragma once
#include "platform/core/World.h"

// The advertising object: the ads service and its facade, made once per process by the home screen.
df::Template AdsObject();
