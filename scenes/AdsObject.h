#pragma once
#include "platform/core/Template.h"

namespace df::game {

// The advertising object: the ads service and its facade, made once per process by the home screen.
df::Template AdsObject();

}  // namespace df::game
