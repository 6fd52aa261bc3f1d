#pragma once
#include "platform/World.h"

// The advertising object: the ads service and its facade, made once per process by the home screen.
df::Template AdsObject();
