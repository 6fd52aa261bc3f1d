#pragma once
#include <glm/glm.hpp>

#include "platform/gles/Gl.h"
#include "platform/services/Texture.h"

namespace df::gles {

// Where a frame is drawn. The 3D pass draws at the scene's size, multisampled or not; it is then
// resolved and, when the scene is drawn smaller than the frame, stretched into the frame's own
// single-sample RGBA8 target, over which the UI draws at full size and which is read back and
// shown. At full size and without multisampling the scene is drawn straight into the frame.
class FrameTargets {
public:
    ~FrameTargets();
    // Makes the targets anew when a size or the samples changed.
    void Resize(glm::ivec2 frame, glm::ivec2 scene, int samples);
    GLuint SceneFbo() const;
    // After the 3D pass: its picture into the frame.
    void FinishScene();
    GLuint FrameFbo() const { return frameFbo_; }
    glm::ivec2 FrameSize() const { return frame_; }
    glm::ivec2 SceneSize() const { return scene_; }
    // The frame's rectangle with its corner at (x, y) from the top left; pixels outside it come
    // back transparent black.
    Texture ReadPixels(int x, int y, int width, int height) const;

private:
    void Release();

    glm::ivec2 frame_{0}, scene_{0};
    int samples_ = -1;
    GLuint msaaFbo_ = 0, msaaColour_ = 0, msaaDepth_ = 0;
    GLuint sceneFbo_ = 0, sceneColour_ = 0, sceneDepth_ = 0;
    GLuint frameFbo_ = 0, frameColour_ = 0, frameDepth_ = 0;
};

}  // namespace df::gles
