#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace df {

// A picture in memory: 8-bit red, green, blue and alpha per pixel, in that byte order, rows from
// the top of the picture down with no padding between them. The game's "32-bit ARGB" texture is
// this same four-channel picture; only the byte order differs, and this one is what PNG stores.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes

    Texture() = default;
    Texture(int w, int h)
        : width(w > 0 ? w : 0),
          height(h > 0 ? h : 0),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {}
};

}  // namespace df
