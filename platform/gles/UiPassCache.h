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

// Every tile of the frame once, by what the UI does there: nothing, something the 3D picture shows
// through, or hides the picture entirely (inside an opaque box of sharp edges, where not a pixel is
// left to blend). Laid over the 3D picture, each kind costs a software rasteriser one program per
// pixel: the picture alone, the two mixed, or the UI alone.
struct UiTiles {
    std::vector<UiCoverRun> clear, seeThrough, opaque;
};
UiTiles TilesOf(const UiDrawList& list, glm::vec2 window, glm::ivec2 framebuffer, int tile);

// The finished 3D picture, a texture to be stretched over the whole frame.
struct SceneImage {
    GLuint texture = 0;
};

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
    // when the caller is to draw the list straight (draw is not called then). Given a scene, the
    // UI is laid together with that picture under it, stretched over the whole target; false then
    // also leaves the cache as it was, for the call without a scene that follows.
    bool Compose(uint64_t print, const UiDrawList& list, glm::vec2 window, glm::ivec2 framebuffer,
                 GLuint target, const std::function<void()>& draw, const SceneImage* scene = nullptr);

private:
    void Fill(const UiDrawList& list, glm::vec2 window, glm::ivec2 framebuffer,
              const std::function<void()>& draw);

    struct Program {
        GLuint id = 0;
        GLint size = -1;
    };
    void Run(const Program& program, GLint first, GLsizei count, glm::ivec2 framebuffer) const;

    // The UI alone (blended over the target, or copied where it is opaque), the picture alone, and
    // the UI over the picture.
    Program ui_, scene_, mixed_;
    GLuint fbo_ = 0, texture_ = 0;
    GLuint vao_ = 0, vertices_ = 0;
    glm::ivec2 textureSize_{0};
    // The vertex buffer holds the see-through tiles, then the opaque ones, then the clear ones.
    GLsizei seeThrough_ = 0, opaque_ = 0, clear_ = 0;
    uint64_t held_ = 0;      // the print the texture holds, 0 for none
    uint64_t lastSeen_ = 0;  // the print of the frame before
};

}  // namespace df::gles
