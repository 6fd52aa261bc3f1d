#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/gles/Overlay.h"
#include "platform/render/DrawList.h"
#include "platform/render/Library.h"
#include "platform/services/Texture.h"

namespace df {
class SceneNode;
class Camera;
}  // namespace df

namespace df::gles {

// Draws the scene tree with OpenGL ES 3.0: a shadow map from the sun, the lit pass (sun with soft
// shadows, sky and ground ambient, per-material highlights, glowing screens, gamma-correct output)
// into a multisampled target, the see-through surfaces last, then the overlays, and shows it.
// Needs a current GL context for its whole life.
class Renderer {
public:
    struct Settings {
        int samples = 4;  // MSAA samples asked for; fewer when the context offers fewer, 0 for none
        int shadowMapSize = 2048;
    };
    struct Stats {
        int drawCalls = 0;          // instanced draws of the last frame, shadow pass included
        bool shadowsDrawn = false;  // the map is drawn again only when a caster or the sun moved
        int instances = 0;          // drawn nodes
        long triangles = 0;         // triangles sent, shadow pass included
        double buildMs = 0.0;       // CPU time spent building the draw list
    };

    // Null when the context cannot give what the renderer needs; why says what failed.
    static std::unique_ptr<Renderer> Create(const render::MeshLibrary& meshes, Settings settings,
                                            std::string& why);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame: the trees under roots seen through the camera (a plain backdrop without one) into
    // a framebuffer of the given size, then shown on the default framebuffer; window is the layout
    // size the overlays are told. The picture's shape is the framebuffer's. The caller swaps buffers.
    void Render(const std::vector<SceneNode*>& roots, const Camera* camera, glm::ivec2 framebuffer,
                glm::vec2 window, double time);

    // The last frame, as the player saw it (overlays included): the rectangle with its corner at
    // (x, y) from the top left; pixels outside it come back transparent black.
    Texture ReadPixels(int x, int y, int width, int height) const;
    glm::ivec2 FrameSize() const { return size_; }

    void AddOverlay(OverlayPass* pass);
    void RemoveOverlay(OverlayPass* pass);
    void AddWorldOverlay(WorldOverlayPass* pass);
    void RemoveWorldOverlay(WorldOverlayPass* pass);

    int Samples() const { return samples_; }
    const Stats& LastStats() const { return stats_; }
    const render::MaterialLibrary& Materials() const { return materials_; }

    struct Gpu;

private:
    Renderer(const render::MeshLibrary& meshes, Settings settings);
    bool Init(std::string& why);
    void UploadMeshes();
    void Resize(glm::ivec2 size);
    void ShadowPass(const glm::mat4& sun);
    // Whether the casters or the sun moved since the map was last drawn; remembers them if so.
    bool ShadowsMoved(const glm::mat4& sun);
    void DrawGroups(const std::vector<render::DrawGroup>& groups, bool lit);

    const render::MeshLibrary& meshes_;
    render::MaterialLibrary materials_;
    render::DrawList list_;
    Settings settings_;
    int samples_ = 0;
    glm::ivec2 size_{0};
    uint32_t meshVersion_ = 0;
    std::unique_ptr<Gpu> gpu_;
    std::vector<OverlayPass*> overlays_;
    std::vector<WorldOverlayPass*> worldOverlays_;
    Stats stats_;
    glm::mat4 shadowSun_{0.0f};
    std::vector<render::DrawGroup> shadowGroups_;
    std::vector<render::Instance> shadowInstances_;
};

}  // namespace df::gles
