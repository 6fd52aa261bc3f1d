#include "platform/gles/FrameTargets.h"

#include <initializer_list>

namespace df::gles {

namespace {

GLuint Renderbuffer(glm::ivec2 size, int samples, GLenum format, GLenum attachment) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, rb);
    return rb;
}

void Copy(GLuint from, GLuint to, glm::ivec2 fromSize, glm::ivec2 toSize, GLenum filter) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, fromSize.x, fromSize.y, 0, 0, toSize.x, toSize.y, GL_COLOR_BUFFER_BIT, filter);
}

}  // namespace

FrameTargets::~FrameTargets() {
    Release();
}

void FrameTargets::Release() {
    for (GLuint* fbo : {&msaaFbo_, &sceneFbo_, &frameFbo_}) {
        glDeleteFramebuffers(1, fbo);
        *fbo = 0;
    }
    for (GLuint* rb : {&msaaColour_, &msaaDepth_, &sceneColour_, &sceneDepth_, &frameColour_, &frameDepth_}) {
        glDeleteRenderbuffers(1, rb);
        *rb = 0;
    }
}

void FrameTargets::Resize(glm::ivec2 frame, glm::ivec2 scene, int samples) {
    if (frame == frame_ && scene == scene_ && samples == samples_) return;
    Release();
    frame_ = frame;
    scene_ = scene;
    samples_ = samples;
    const bool scaled = scene != frame;
    glGenFramebuffers(1, &frameFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    frameColour_ = Renderbuffer(frame, 0, GL_RGBA8, GL_COLOR_ATTACHMENT0);
    if (samples == 0 && !scaled)
        frameDepth_ = Renderbuffer(frame, 0, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
    if (scaled) {
        // A multisample resolve copies like for like, so a smaller scene resolves at its own size
        // first and is stretched after.
        glGenFramebuffers(1, &sceneFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        sceneColour_ = Renderbuffer(scene, 0, GL_RGBA8, GL_COLOR_ATTACHMENT0);
        if (samples == 0) sceneDepth_ = Renderbuffer(scene, 0, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
    }
    if (samples > 0) {
        glGenFramebuffers(1, &msaaFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        msaaColour_ = Renderbuffer(scene, samples, GL_RGBA8, GL_COLOR_ATTACHMENT0);
        msaaDepth_ = Renderbuffer(scene, samples, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GLuint FrameTargets::SceneFbo() const {
    if (msaaFbo_) return msaaFbo_;
    return sceneFbo_ ? sceneFbo_ : frameFbo_;
}

void FrameTargets::FinishScene() {
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (msaaFbo_) {
        Copy(msaaFbo_, sceneFbo_ ? sceneFbo_ : frameFbo_, scene_, scene_, GL_NEAREST);
        const GLenum dropped[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, dropped);
    }
    if (sceneFbo_) Copy(sceneFbo_, frameFbo_, scene_, frame_, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
}

}  // namespace df::gles
