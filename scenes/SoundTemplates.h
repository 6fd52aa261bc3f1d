#pragma once
#include "platform/core/Template.h"

namespace df::game {

// Templates of the game's four sound objects, each a node carrying one SoundSource. The music
// loops and starts by itself when its object is created.
namespace sounds {
df::Template BackgroundMusic();
df::Template Beep();
df::Template Success();
df::Template ColorComplete();
}  // namespace sounds

}  // namespace df::game
