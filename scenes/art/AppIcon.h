#pragma once
#include "platform/services/Texture.h"

namespace df::game {

namespace art {

// The game's icon on a phone's home screen: the desk's computer and a coin from the UI's own
// pictures on a button tile, over the page's colour to every edge. The tile keeps inside the
// middle 80 %, so a launcher that cuts the icon to a circle or a squircle cuts only background.
df::Texture AppIcon(int size);

}  // namespace art

}  // namespace df::game
