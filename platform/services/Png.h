#pragma once
#include <cstdint>
#include <vector>

#include "platform/services/Texture.h"

namespace df {

// The PNG file of a picture; empty when the picture has no pixels or fewer bytes than its size says.
std::vector<uint8_t> EncodePng(const Texture& texture);

}  // namespace df
