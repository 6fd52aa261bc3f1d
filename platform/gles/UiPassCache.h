#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/gles/Gl.h"
#include "platform/ui/UiDrawList.h"

namespace df::gles {

// A run of whole tiles in one row of the frame, in GL's pixels (from the bottom left); max is past
// the last pixel.
struct UiCoverRun {
    glm::ivec2 min{0}, max{0};
};
// Runs of tiles, none overlapping another, that together cover every pixel a triangle of the list
// touches; the list is laid out in window units, drawn over a framebuffer of the given pixels.
std::vector<UiCoverRun> CoverOf(const UiDrawList& list, glm::vec2 window, glm::ivec2 framebuffer, int tile);

// The screen's UI, kept drawn in a texture of the frame's size while it stays the same, and laid
// over each frame from there: one texel read a pixel, and only on the tiles the UI covers. Most
// frames move only the office, and the UI's shader (distance fields, derivatives) costs a software
// rasteriser several times that read. A UI that changes in every frame is drawn straight instead,
// so it does not pay for both.
class UiPassCache {
public:
    ~UiPassCache();
    bool Init(std::string& why);
    // The frame's UI, whose list has this fingerprint, over target: from the cache when it holds
    // the list, after drawing it there with draw when the list is as in the frame before. False
    // when the caller is to draw the list straight (draw is not called then).
    bool Compose(uint64_t print, const UiDrawList& list, glm::vec2 window, glm::ivec2 framebuffer,
                 GLuint target, const std::function<void()>& draw);

private:
    void Fill(const UiDrawList& list, glm::vec2 window, glm::ivec2 framebuffer,
              const std::function<void()>& draw);

    GLuint program_ = 0;
    GLint size_ = -1;
    GLuint fbo_ = 0, texture_ = 0;
    GLuint vao_ = 0, vertices_ = 0;
    glm::ivec2 textureSize_{0};
    GLsizei coverVertices_ = 0;
    uint64_t held_ = 0;      // the print the texture holds, 0 for none
    uint64_t lastSeen_ = 0;  // the print of the frame before
};

}  // namespace df::gles
