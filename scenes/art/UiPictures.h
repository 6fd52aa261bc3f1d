#pragma once
#include <vector>

#include "platform/ui/UiAtlas.h"

namespace df::game {

namespace art {

// Every sprite the scenes name: the panels' and controls' shapes, the icons, and a portrait of each
// desk slot's employee drawn from that employee's look.
std::vector<df::SpriteSource> UiPictures();

}  // namespace art

}  // namespace df::game
