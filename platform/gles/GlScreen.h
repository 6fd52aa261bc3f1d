#pragma once
#include <string>
#include <vector>

#include "platform/services/Screen.h"

namespace df::gles {

class Renderer;

// The screen of the windowed game: its size is the framebuffer's, and captures and reads are the
// frame the renderer last drew, overlays included, as the player saw it.
class GlScreen final : public Screen {
public:
    explicit GlScreen(const Renderer& renderer) : renderer_(renderer) {}

    glm::vec2 Size() const override;
    void CaptureToFile(const std::string& fileName) override { pending_.push_back(fileName); }
    Texture ReadPixels(int x, int y, int width, int height) const override;
    void FrameRendered(Files& files) override;
    // A capture waits for the next frame drawn.
    bool CapturesPending() const { return !pending_.empty(); }

private:
    const Renderer& renderer_;
    std::vector<std::string> pending_;
};

}  // namespace df::gles
