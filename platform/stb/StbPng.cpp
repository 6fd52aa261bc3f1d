#include "platform/services/Png.h"

// The one home of stb's PNG writer. Its header sits among the system headers, so its own code
// does not trip our warnings.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace df {

namespace {

void Append(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(const Texture& texture) {
    std::vector<uint8_t> out;
    if (texture.width <= 0 || texture.height <= 0) return out;
    const size_t needed = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4;
    if (texture.pixels.size() < needed) return out;
    if (!stbi_write_png_to_func(Append, &out, texture.width, texture.height, 4, texture.pixels.data(),
                                texture.width * 4))
        out.clear();
    return out;
}

}  // namespace df
