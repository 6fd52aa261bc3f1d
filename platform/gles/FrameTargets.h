#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/gles/Gl.h"
#include "platform/gles/Overlay.h"
#include "platform/services/Texture.h"

namespace df::gles {

// Where a frame is drawn. The 3D pass draws at the scene's size, multisampled or not, and ends in a
// single-sample RGBA8 picture of the scene. Shown, that picture is stretched once straight onto the
// window's own framebuffer and the overlays draw over it at the frame's full size: a software
// rasteriser pays for every full-size copy, so there is no frame-sized target in between. Reading
// the frame back (screenshots, probes, the Share capture) composes the same picture again into a
// target of its own, made on the first read.
class FrameTargets {
public:
    ~FrameTargets();
    // Asks the context, once it is current, whether the window's framebuffer can be matched: see
    // windowMatched_.
    void MatchWindow();
    bool WindowMatched() const { return windowMatched_; }
    // Makes the targets anew when a size or the samples changed.
    void Resize(glm::ivec2 frame, glm::ivec2 scene, int samples);
    // The targets are made for these sizes and samples, holding the last scene drawn.
    bool Holds(glm::ivec2 frame, glm::ivec2 scene, int samples) const {
        return sceneFbo_ && frame == frame_ && scene == scene_ && samples == samples_;
    }
    GLuint SceneFbo() const { return msaaFbo_ ? msaaFbo_ : sceneFbo_; }
    // A copy of the 3D pass's colour and depth, kept from one frame for the next ones to start
    // from: what stays put is then drawn once, not every frame.
    // The 3D pass as it stands now becomes the kept copy (resolved, when multisampled).
    void Keep();
    // The kept copy over the 3D pass; false (and nothing laid) when there is none of this size.
    // A multisampled pass, and any in the browser, is laid by layProgram, which reads the copy's
    // colour from texture unit 0 and its depth from unit 1 (see kLayVertexShader).
    bool Restore(GLuint layProgram);
    bool HoldsKept() const { return keptFbo_ != 0 && keptSize_ == scene_; }
    // The kept light: beside the kept picture, each pixel of what stays put keeps its light without
    // the sun, the sun's share, and where it lies in the sun's map, so that the movers' shadows
    // can be laid over it pixel by pixel rather than by drawing it again. Single-sampled passes on
    // the desktop only, of at most 1920 x 1200 pixels (it takes 32 bytes a pixel, which a browser
    // on a phone would pay too). BeginKeepingLight binds
    // the target that draws the 3D pass with its light beside it, cleared of light; false (and
    // nothing bound) when the light cannot be kept.
    bool BeginKeepingLight();
    bool HoldsLight() const { return lightKept_ && HoldsKept(); }
    // The kept light on texture units 1 (its two parts) and 2 (where it lies in the sun's map).
    void BindLight() const;
    // The pass's rows when it is laid out as the window (its rows then run the other way from
    // its textures' texels), else 0.
    int FlippedRows() const { return sceneFlipped_ ? scene_.y : 0; }
    // After the 3D pass: its picture resolved.
    void FinishScene();
    // The scene and the overlays over it onto the window's framebuffer.
    void Present(const std::vector<OverlayPass*>& overlays, const OverlayPass::Frame& frame);
    glm::ivec2 FrameSize() const { return frame_; }
    glm::ivec2 SceneSize() const { return scene_; }
    // The last frame presented, with these overlays: the rectangle with its corner at (x, y) from
    // the top left; pixels outside it come back transparent black.
    Texture ReadPixels(int x, int y, int width, int height, const std::vector<OverlayPass*>& overlays);

private:
    void Release();
    void Compose(GLuint fbo, const std::vector<OverlayPass*>& overlays) const;
    // Colour and depth of the whole 3D pass from one target to another of its size.
    void CopyWhole(GLuint from, GLuint to) const;
    // A colour texture of the size on the bound framebuffer, laid out as the window is when
    // matched is set (the framebuffer is then flipped to match too).
    GLuint ColourTexture(glm::ivec2 size, bool matched, GLint filter) const;

    glm::ivec2 frame_{0}, scene_{0};
    int samples_ = -1;
    GLuint msaaFbo_ = 0, msaaColour_ = 0, msaaDepth_ = 0;
    GLuint sceneFbo_ = 0, sceneColour_ = 0, sceneTexture_ = 0, sceneDepth_ = 0;
    GLuint sceneFlipped_ = 0;  // the colour of a pass laid out as the window is
    GLuint readFbo_ = 0, readColour_ = 0;
    GLuint keptFbo_ = 0, keptColour_ = 0, keptDepth_ = 0;
    glm::ivec2 keptSize_{0};
    GLuint lightFbo_ = 0, light_ = 0, sunAt_ = 0;
    bool lightKept_ = false;
    bool lightRefused_ = false;  // the context cannot draw into the light's targets
    OverlayPass::Frame shown_;
    bool presented_ = false;
    bool readCurrent_ = false;  // readFbo_ holds the frame last presented
    // Mesa keeps a window's pixels in BGRA order with the top row first. A copy between targets
    // laid out alike is one block of memory to its software rasteriser, where any other copy is
    // a drawn pass: so where it can, the single-sampled 3D pass and its kept copy are laid out
    // as the window is, and the picture goes onto the window as a copy, the overlays over it.
    bool windowMatched_ = false;
};

}  // namespace df::gles
