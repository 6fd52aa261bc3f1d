/*
 * Answers size and pixel reads from the renderer, and writes queued captures as PNG files when
 * FrameRendered is called.
 */
#include "platform/gles/GlScreen.h"

#include "platform/gles/Renderer.h"
#include "platform/services/Png.h"

namespace df::gles {

glm::vec2 GlScreen::Size() const {
    const glm::ivec2 size = renderer_.FrameSize();
    return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

Texture GlScreen::ReadPixels(int x, int y, int width, int height) const {
    return renderer_.ReadPixels(x, y, width, height);
}

void GlScreen::FrameRendered(Files& files) {
    if (pending_.empty()) return;
    const glm::ivec2 size = renderer_.FrameSize();
    // One read and one encoding serve every queued name, so captures waiting together get
    // identical files.
    const std::vector<uint8_t> png = EncodePng(renderer_.ReadPixels(0, 0, size.x, size.y));
    for (const std::string& name : pending_) files.WriteBytes(files.DataFolder() + "/" + name, png);
    pending_.clear();
}

}  // namespace df::gles
