#include "platform/gles/FrameTargets.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#ifndef __EMSCRIPTEN__
// Flipping a target's rows is set through the framebuffer parameters of ES 3.1, which Mesa
// offers to any ES 3 context that names GL_MESA_framebuffer_flip_y.
#include <GLES3/gl31.h>
#endif

namespace df::gles {

namespace {

// Where a copy is a drawn pass itself, as on Mesa's software rasteriser onto a window laid out
// otherwise than the pass (see windowMatched_), the overlays are offered the 3D picture as a
// texture to lay under themselves in one pass. A browser's rasteriser copies
// through a path of its own that beats any drawn pass, and the picture stays a renderbuffer there.
#ifdef __EMSCRIPTEN__
constexpr bool kSceneOffered = false;
#else
constexpr bool kSceneOffered = true;
#endif
// How the kept picture is laid back: copied where a copy is a plain one (Mesa's), drawn by a pass
// in the browser, whose copy of a depth buffer costs it more than the pass.
#ifdef __EMSCRIPTEN__
constexpr bool kKeptCopied = false;
constexpr bool kLightKept = false;
#else
constexpr bool kKeptCopied = true;
constexpr bool kLightKept = true;
#endif
// The kept light's two targets take 32 bytes a pixel: 74 MB at 1920 x 1200, which is as much as it
// is given. A larger pass draws the movers' shadows again instead.
constexpr long kMostLightPixels = 1920L * 1200L;

#ifndef __EMSCRIPTEN__
constexpr GLenum kBgra = 0x80E1;   // GL_BGRA_EXT (GL_EXT_texture_format_BGRA8888)
constexpr GLenum kFlipY = 0x8BBB;  // GL_FRAMEBUFFER_FLIP_Y_MESA (GL_MESA_framebuffer_flip_y)

bool HasExtension(std::string_view name) {
    const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    const std::string_view list(all);
    for (size_t at = list.find(name); at != std::string_view::npos; at = list.find(name, at + 1)) {
        const size_t end = at + name.size();
        if ((at == 0 || list[at - 1] == ' ') && (end == list.size() || list[end] == ' ')) return true;
    }
    return false;
}
#endif

GLuint Renderbuffer(glm::ivec2 size, int samples, GLenum format, GLenum attachment) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, rb);
    return rb;
}

// A texture of the size, attached to the bound framebuffer.
GLuint AttachedTexture(glm::ivec2 size, GLenum format, GLenum attachment, GLint filter) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
#ifndef __EMSCRIPTEN__
    // BGRA has no sized format in ES: it is made the unsized way, which leaves it one level.
    if (format == kBgra)
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(kBgra), size.x, size.y, 0, kBgra, GL_UNSIGNED_BYTE,
                     nullptr);
    else
#endif
        glTexStorage2D(GL_TEXTURE_2D, 1, format, size.x, size.y);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
    return texture;
}

void Copy(GLuint from, GLuint to, glm::ivec2 fromSize, glm::ivec2 toSize) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, fromSize.x, fromSize.y, 0, 0, toSize.x, toSize.y, GL_COLOR_BUFFER_BIT,
                      fromSize == toSize ? GL_NEAREST : GL_LINEAR);
}

}  // namespace

FrameTargets::~FrameTargets() {
    Release();
}

void FrameTargets::MatchWindow() {
    windowMatched_ = false;
#ifndef __EMSCRIPTEN__
    if (!HasExtension("GL_MESA_framebuffer_flip_y") || !HasExtension("GL_EXT_texture_format_BGRA8888"))
        return;
    // Errors left from before would be read as this probe's.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint format = 0, type = 0;
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &format);
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &type);
    if (format != static_cast<GLint>(kBgra) || type != GL_UNSIGNED_BYTE) return;
    // A target of one pixel made the matched way must be complete, and flipped.
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    GLuint texture = ColourTexture(glm::ivec2(1), true, GL_NEAREST);
    GLint flipped = 0;
    glGetFramebufferParameteriv(GL_FRAMEBUFFER, kFlipY, &flipped);
    windowMatched_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && flipped == 1 &&
                     glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &texture);
#endif
}

GLuint FrameTargets::ColourTexture(glm::ivec2 size, bool matched, GLint filter) const {
#ifndef __EMSCRIPTEN__
    if (matched) {
        const GLuint texture = AttachedTexture(size, kBgra, GL_COLOR_ATTACHMENT0, filter);
        glFramebufferParameteri(GL_FRAMEBUFFER, kFlipY, 1);
        return texture;
    }
#endif
    (void)matched;
    return AttachedTexture(size, GL_RGBA8, GL_COLOR_ATTACHMENT0, filter);
}

void FrameTargets::Release() {
    for (GLuint* fbo : {&msaaFbo_, &sceneFbo_, &readFbo_, &keptFbo_, &lightFbo_}) {
        glDeleteFramebuffers(1, fbo);
        *fbo = 0;
    }
    keptSize_ = glm::ivec2(0);
    for (GLuint* rb : {&msaaColour_, &msaaDepth_, &sceneColour_, &sceneDepth_, &readColour_}) {
        glDeleteRenderbuffers(1, rb);
        *rb = 0;
    }
    lightKept_ = false;
    for (GLuint* texture : {&sceneTexture_, &sceneFlipped_, &keptColour_, &keptDepth_, &light_, &sunAt_}) {
        glDeleteTextures(1, texture);
        *texture = 0;
    }
    presented_ = false;
    readCurrent_ = false;
}

void FrameTargets::Resize(glm::ivec2 frame, glm::ivec2 scene, int samples) {
    if (frame == frame_ && scene == scene_ && samples == samples_) return;
    Release();
    frame_ = frame;
    scene_ = scene;
    samples_ = samples;
    // A multisample resolve copies like for like, so the scene resolves at its own size and is
    // stretched when it is shown.
    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    if (windowMatched_ && samples == 0 && scene == frame) {
        // Copied onto the window whole; its rows are flipped, so it is offered to no pass.
        sceneFlipped_ = ColourTexture(scene, true, GL_NEAREST);
    } else if (kSceneOffered) {
        // Unstretched, each pixel takes its own texel: a filter would only cost a software
        // rasteriser the three texels it weighs at nothing.
        sceneTexture_ =
            AttachedTexture(scene, GL_RGBA8, GL_COLOR_ATTACHMENT0, scene == frame ? GL_NEAREST : GL_LINEAR);
    } else {
        sceneColour_ = Renderbuffer(scene, 0, GL_RGBA8, GL_COLOR_ATTACHMENT0);
    }
    // Depth with a stencil: the lit pass marks in it where the movers' shadows may fall.
    if (samples == 0) sceneDepth_ = Renderbuffer(scene, 0, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT);
    if (samples > 0) {
        glGenFramebuffers(1, &msaaFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        msaaColour_ = Renderbuffer(scene, samples, GL_RGBA8, GL_COLOR_ATTACHMENT0);
        msaaDepth_ = Renderbuffer(scene, samples, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTargets::Keep() {
    if (!sceneFbo_) return;
    if (!keptFbo_) {
        // Textures, so that a multisampled pass can lay them under itself.
        glGenFramebuffers(1, &keptFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
        // Laid out as the pass it is copied back to.
        keptColour_ = ColourTexture(scene_, sceneFlipped_ != 0, GL_NEAREST);
        // The pass's own format, stencil and all: a copy of the whole of each is a plain one.
        keptDepth_ = AttachedTexture(scene_, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT, GL_NEAREST);
        keptSize_ = scene_;
    }
    // From a multisampled pass this resolves: each pixel keeps its mixed colour and one depth.
    CopyWhole(SceneFbo(), keptFbo_);
}

bool FrameTargets::BeginKeepingLight() {
    lightKept_ = false;
    if (!kLightKept || lightRefused_ || msaaFbo_ || !sceneFbo_ ||
        static_cast<long>(scene_.x) * scene_.y > kMostLightPixels)
        return false;
    if (!lightFbo_) {
        // The 3D pass's own colour and depth, laid out as they are, with the light beside them.
        glGenFramebuffers(1, &lightFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, lightFbo_);
#ifndef __EMSCRIPTEN__
        if (sceneFlipped_) glFramebufferParameteri(GL_FRAMEBUFFER, kFlipY, 1);
#endif
        if (sceneColour_)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColour_);
        else
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   sceneFlipped_ ? sceneFlipped_ : sceneTexture_, 0);
        light_ = AttachedTexture(scene_, GL_RGBA32UI, GL_COLOR_ATTACHMENT1, GL_NEAREST);
        sunAt_ = AttachedTexture(scene_, GL_RGBA32UI, GL_COLOR_ATTACHMENT2, GL_NEAREST);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
        const GLenum buffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2};
        glDrawBuffers(3, buffers);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Kept without its light, as in the browser: the movers' shadows are drawn again.
            glBindFramebuffer(GL_FRAMEBUFFER, SceneFbo());
            glDeleteFramebuffers(1, &lightFbo_);
            glDeleteTextures(1, &light_);
            glDeleteTextures(1, &sunAt_);
            light_ = sunAt_ = 0;
            lightFbo_ = 0;
            lightRefused_ = true;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, lightFbo_);
    glDisable(GL_SCISSOR_TEST);
    const GLuint none[4] = {0, 0, 0, 0};
    glClearBufferuiv(GL_COLOR, 1, none);
    glClearBufferuiv(GL_COLOR, 2, none);
    lightKept_ = true;
    return true;
}

void FrameTargets::BindLight() const {
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, sunAt_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, light_);
    glActiveTexture(GL_TEXTURE0);
}

bool FrameTargets::Restore(GLuint layProgram) {
    if (!HoldsKept()) return false;
    if (!msaaFbo_ && kKeptCopied) {
        CopyWhole(keptFbo_, sceneFbo_);
        return true;
    }
    // ES 3.0 copies into no multisampled target: a pass lays the copy's colour and depth on every
    // sample of its pixel instead.
    glBindFramebuffer(GL_FRAMEBUFFER, SceneFbo());
    glViewport(0, 0, scene_.x, scene_.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    // The stencil is laid too: clear, as it was kept.
    StencilEachDrawn(0);
    glUseProgram(layProgram);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, keptDepth_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, keptColour_);
    glBindVertexArray(0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_STENCIL_TEST);
    return true;
}

void FrameTargets::CopyWhole(GLuint from, GLuint to) const {
    // A copy honours the scissor and the write masks.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, scene_.x, scene_.y, 0, 0, scene_.x, scene_.y,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, SceneFbo());
}

void FrameTargets::FinishScene() {
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (msaaFbo_) {
        Copy(msaaFbo_, sceneFbo_, scene_, scene_);
        const GLenum dropped[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT};
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, dropped);
    } else if (sceneDepth_) {
        // Nothing reads the depth after the 3D pass: a tiled GPU need not write it back.
        const GLenum dropped[] = {GL_DEPTH_STENCIL_ATTACHMENT};
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, dropped);
    }
}

void FrameTargets::Compose(GLuint fbo, const std::vector<OverlayPass*>& overlays) const {
    OverlayPass::Frame frame = shown_;
    frame.target = fbo;
    frame.scene = sceneTexture_;
    const auto enter = [this, fbo] {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, frame_.x, frame_.y);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        glUseProgram(0);
    };
    // The first overlay may lay the picture under itself; otherwise it is stretched alone first.
    size_t first = 0;
    enter();
    if (!overlays.empty() && overlays.front()->LayWithScene(frame)) {
        first = 1;
    } else {
        Copy(sceneFbo_, fbo, scene_, frame_);
    }
    for (size_t i = first; i < overlays.size(); ++i) {
        enter();
        overlays[i]->DrawOverlay(frame);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTargets::Present(const std::vector<OverlayPass*>& overlays, const OverlayPass::Frame& frame) {
    shown_ = frame;
    // The window's own framebuffer may have no alpha or another format: it is only ever copied
    // onto, never resolved into.
    Compose(0, overlays);
    presented_ = true;
    readCurrent_ = false;
}

Texture FrameTargets::ReadPixels(int x, int y, int width, int height,
                                 const std::vector<OverlayPass*>& overlays) {
    Texture texture(width, height);
    if (texture.pixels.empty() || !presented_) return texture;
    // The part of the rectangle on the frame, in GL's rows (counted from the bottom).
    const int x0 = std::max(0, x), x1 = std::min(frame_.x, x + texture.width);
    const int y0 = std::max(0, y), y1 = std::min(frame_.y, y + texture.height);
    if (x0 >= x1 || y0 >= y1) return texture;
    if (!readFbo_) {
        glGenFramebuffers(1, &readFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, readFbo_);
        readColour_ = Renderbuffer(frame_, 0, GL_RGBA8, GL_COLOR_ATTACHMENT0);
    }
    // The window's framebuffer cannot be read once shown (a page's is cleared, a window's swapped),
    // so the frame is composed again, once for all the reads until the next one.
    if (!readCurrent_) {
        Compose(readFbo_, overlays);
        readCurrent_ = true;
    }
    std::vector<uint8_t> rows(static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, frame_.y - y1, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * 4;
    for (int sy = y0; sy < y1; ++sy) {
        const size_t from = static_cast<size_t>(y1 - 1 - sy) * rowBytes;
        const size_t to =
            (static_cast<size_t>(sy - y) * static_cast<size_t>(texture.width) + static_cast<size_t>(x0 - x)) *
            4;
        std::copy(rows.begin() + static_cast<std::ptrdiff_t>(from),
                  rows.begin() + static_cast<std::ptrdiff_t>(from + rowBytes),
                  texture.pixels.begin() + static_cast<std::ptrdiff_t>(to));
    }
    return texture;
}

}  // namespace df::gles
