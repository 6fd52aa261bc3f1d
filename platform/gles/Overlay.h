#pragma once
#include <cstdint>
#include <glm/glm.hpp>

namespace df::gles {

// Drawing of others inside the renderer's frame (the UI, the bars above the employees' heads).
// A pass registers with Renderer::AddOverlay / AddWorldOverlay and stays registered until removed;
// it is called once per frame, on the thread and with the GL context of the renderer.
//
// GL state on entry: the target framebuffer is bound, the viewport covers the whole framebuffer,
// the scissor test is off and no program or vertex array is bound. A pass may change any state it
// likes and need not restore it: the renderer sets all it needs at the start of each of its passes.

// A 2D pass over the finished 3D picture, called once the 3D frame has been resolved and stretched
// onto the window's framebuffer, and again over the same picture in a target of its own when the
// frame is read back (screenshots and the Share capture see what the overlays drew); Frame::target
// says which is bound. Depth testing and blending are off on entry.
class OverlayPass {
public:
    struct Frame {
        glm::ivec2 framebuffer{0};  // pixels drawn to
        // The layout size the game's UI and pointer positions use: 720 units high and as wide as
        // the window's shape, whatever its size in pixels (or HiDPI points) is.
        glm::vec2 window{0.0f};
        double time = 0.0;    // game time in seconds
        unsigned target = 0;  // the framebuffer bound on entry (0: the window's own)
        // The finished 3D picture, a texture to stretch over the framebuffer; 0 where it is not
        // offered (see LayWithScene).
        unsigned scene = 0;
    };
    virtual ~OverlayPass() = default;
    // Called first in each frame, before anything is drawn: what the pass will draw, as a hash,
    // so that a frame in which nothing changed is not drawn at all. A pass that cannot tell
    // answers something new each time.
    virtual uint64_t PrepareOverlay(const Frame& /*frame*/) { return ++unknown_; }
    virtual void DrawOverlay(const Frame& frame) = 0;
    // Offered to the first pass instead of DrawOverlay, before the 3D picture is laid: a pass that
    // can lay the picture and itself in one go (cheaper than stretching the picture whole and
    // drawing over it) does so over the whole framebuffer and answers true.
    virtual bool LayWithScene(const Frame& /*frame*/) { return false; }

private:
    uint64_t unknown_ = 0;
};

// A pass inside the 3D frame, after every opaque object and before the see-through ones, into the
// same multisampled target and depth buffer: for quads that stand in the world (the motivation
// bars), depth-tested against the furniture. Depth test on (LEQUAL), depth writes on, blending off.
class WorldOverlayPass {
public:
    struct Frame {
        glm::mat4 view{1.0f};               // world to GL eye space
        glm::mat4 projection{1.0f};         // eye to clip space
        glm::mat4 viewProjection{1.0f};     // projection * view
        glm::vec3 eye{0.0f};                // the camera's world position
        glm::vec3 right{1.0f, 0.0f, 0.0f};  // the camera's world axes: a quad spanned by right and
        glm::vec3 up{0.0f, 1.0f, 0.0f};     // up faces the camera
        glm::vec3 forward{0.0f, 0.0f, 1.0f};
        glm::ivec2 framebuffer{0};
        glm::vec2 window{0.0f};  // the layout size, as for OverlayPass
        double time = 0.0;
    };
    virtual ~WorldOverlayPass() = default;
    // As OverlayPass::PrepareOverlay.
    virtual uint64_t PrepareInWorld(const Frame& /*frame*/) { return ++unknown_; }
    virtual void DrawInWorld(const Frame& frame) = 0;

private:
    uint64_t unknown_ = 0;
};

}  // namespace df::gles
