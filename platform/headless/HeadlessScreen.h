#pragma once
#include <string>
#include <vector>

#include "platform/services/Screen.h"

namespace df {

// The screen of a run without a window, 1280 by 720 like the game's reference layout. Nothing is
// drawn headless, so every frame "shows" the same plain picture: a top-to-bottom gradient from the
// home screen's dark blue to a lighter one. Captures still arrive only after the frame, as they
// would with a renderer, so the game's wait for the file is exercised the same way.
class HeadlessScreen final : public Screen {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    glm::vec2 Size() const override { return {static_cast<float>(kWidth), static_cast<float>(kHeight)}; }
    void CaptureToFile(const std::string& fileName) override { pending_.push_back(fileName); }
    Texture ReadPixels(int x, int y, int width, int height) const override;
    void FrameRendered(Files& files) override;

    // The colour of the pretend frame at a pixel on the screen.
    static void PixelAt(int x, int y, uint8_t rgba[4]);

private:
    std::vector<std::string> pending_;
};

}  // namespace df
