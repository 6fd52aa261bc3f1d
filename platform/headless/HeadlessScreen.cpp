/*
 * Computes its picture from the row number and turns queued capture names into PNG files.
 * CaptureToFile only queues a name; FrameRendered encodes the whole screen once, writes the same
 * bytes under each queued name in the data folder and empties the queue.
 */
#include "platform/headless/HeadlessScreen.h"

#include "platform/services/Png.h"

namespace df {

void HeadlessScreen::PixelAt(int /*x*/, int y, uint8_t rgba[4]) {
    // Integer division runs from 0 at the top to 719 * 64 / 720 = 63 at the bottom, so blue peaks
    // at 109.
    const int shade = (y * 64) / kHeight;
    rgba[0] = static_cast<uint8_t>(23 + shade);
    rgba[1] = static_cast<uint8_t>(31 + shade);
    rgba[2] = static_cast<uint8_t>(46 + shade);
    rgba[3] = 255;
}

Texture HeadlessScreen::ReadPixels(int x, int y, int width, int height) const {
    Texture texture(width, height);
    for (int row = 0; row < texture.height; ++row) {
        const int sy = y + row;
        // Parts outside the screen keep what the Texture began with.
        if (sy < 0 || sy >= kHeight) continue;
        for (int col = 0; col < texture.width; ++col) {
            const int sx = x + col;
            if (sx < 0 || sx >= kWidth) continue;
            const size_t at =
                (static_cast<size_t>(row) * static_cast<size_t>(texture.width) + static_cast<size_t>(col)) *
                4;
            PixelAt(sx, sy, &texture.pixels[at]);
        }
    }
    return texture;
}

void HeadlessScreen::FrameRendered(Files& files) {
    if (pending_.empty()) return;
    const std::vector<uint8_t> png = EncodePng(ReadPixels(0, 0, kWidth, kHeight));
    for (const std::string& name : pending_) files.WriteBytes(files.DataFolder() + "/" + name, png);
    pending_.clear();
}

}  // namespace df
