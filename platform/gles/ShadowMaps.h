#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/gles/Gl.h"
#include "platform/render/DrawList.h"

namespace df::gles {

// The sun's depth maps. What stays put is drawn into a map of its own once (and again when it
// changes or the sun's box does); each frame in which something moves, the part of that map the
// movers covered last is copied back into the one the lit pass samples and the moving casters
// are drawn over it. Without movers the
// lit pass samples the still map itself.
class ShadowMaps {
public:
    using DrawGroups = std::function<void(const std::vector<render::DrawGroup>&)>;

    ~ShadowMaps();
    // Square maps of size texels (at least 256); false with why when the GL cannot draw to them.
    bool Resize(int size, std::string& why);
    int Size() const { return size_; }

    struct Drawn {
        bool still = false;   // the still map was drawn again
        bool moving = false;  // the movers were drawn over a fresh copy
    };
    // Brings the maps up to this frame's casters; draw draws groups with the shadow program bound
    // and its sun set.
    Drawn Update(const render::DrawList& list, const glm::mat4& sun, GLuint program, GLint sunUniform,
                 const DrawGroups& draw);
    // The map the lit pass samples this frame.
    GLuint Texture() const { return sampled_; }
    // The map of what stays put alone, and how many times it has been drawn.
    GLuint StillTexture() const { return still_.texture; }
    uint32_t StillVersion() const { return stillVersion_; }

private:
    struct Map {
        GLuint fbo = 0, texture = 0;
    };
    bool Make(Map& map, std::string& why);
    void Begin(const Map& map, bool clear, GLuint program, GLint sunUniform, const glm::mat4& sun);
    bool MoversMoved(const render::DrawList& list);

    Map still_, live_;
    GLuint sampled_ = 0;
    int size_ = 0;
    bool valid_ = false;
    uint32_t stillVersion_ = 0;
    glm::mat4 sun_{0.0f};
    std::vector<render::DrawGroup> moverGroups_;
    std::vector<render::Instance> movers_;
    // Where the movers were drawn into the live map: all of it is the still map's elsewhere.
    glm::ivec4 moved_{0};
};

}  // namespace df::gles
