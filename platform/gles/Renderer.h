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

// Draws the scene tree with OpenGL ES 3.0: the sun's shadow maps, the lit pass (sun with soft
// shadows, sky and ground ambient, per-material highlights, glowing screens, gamma-correct output)
// into a multisampled target, the see-through surfaces last, then the overlays at the frame's full
// size over the 3D picture (which may be drawn smaller and stretched), and shows it. While the
// camera rests, the merged mesh of what stays put is drawn once and kept, with its light where it
// can be; each frame then starts from that picture and lays only the movers and their shadows over
// it. A frame that would show exactly what the last one showed is not drawn. Needs a current GL
// context for its whole life.
class Renderer {
public:
    struct Settings {
        int samples = 4;  // MSAA samples asked for; fewer when the context offers fewer, 0 for none
        int shadowMapSize = 2048;
        // While the camera and what stays put keep still, the picture of what stays put is kept
        // from frame to frame and only the movers and their shadows are drawn over it.
        bool keepStill = true;
    };
    struct Stats {
        bool drawn = false;              // false: nothing changed, the last frame still stands
        int drawCalls = 0;               // instanced draws of the last frame, shadow passes included
        bool shadowsDrawn = false;       // a map is drawn again only when a caster or the sun moved
        bool stillShadowsDrawn = false;  // the map of what stays put, drawn again
        glm::ivec2 frame{0};             // pixels of the frame
        glm::ivec2 scene{0};             // pixels of the 3D pass
        int instances = 0;               // drawn nodes
        long triangles = 0;              // triangles sent, shadow pass included
        double buildMs = 0.0;            // CPU time spent building the draw list
        bool stillKept = false;          // what stays put came from the picture kept of it
        bool stillRelit = false;         // and the movers' shadows were laid over it from its kept light
    };

    // Null when the context cannot give what the renderer needs; why says what failed.
    static std::unique_ptr<Renderer> Create(const render::MeshLibrary& meshes, Settings settings,
                                            std::string& why);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame: the trees under roots seen through the camera (a plain backdrop without one) into
    // a framebuffer of the given size, then shown on the default framebuffer; window is the layout
    // size the overlays are told. The picture's shape is the framebuffer's. False when nothing
    // changed since the last frame drawn and nothing was drawn; else the caller swaps buffers.
    bool Render(const std::vector<SceneNode*>& roots, const Camera* camera, glm::ivec2 framebuffer,
                glm::vec2 window, double time);
    // The next frame is drawn whatever it shows (the window's contents were lost).
    void Invalidate() { fingerprint_ = 0; }

    // Quality, changeable between frames: samples are clamped to what the context offers.
    void SetSamples(int samples);
    void SetShadowMapSize(int size);
    // The 3D pass's share of the frame's width and height, 0.25 to 1.
    void SetSceneScale(float scale);
    void SetKeepStill(bool keep) { settings_.keepStill = keep; }
    float SceneScale() const { return sceneScale_; }
    int ShadowMapSize() const { return settings_.shadowMapSize; }
    int MaxSamples() const { return maxSamples_; }
    // The context's GL_RENDERER, which names a software rasteriser.
    const std::string& GlRenderer() const { return glRenderer_; }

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
    void UploadInstances();
    void UploadBatch();
    // The static batch's indices from first to last.
    // Sets the stencil of the bound target to 1 inside the triangles, given in its pixels.
    void MarkStencil(const std::vector<glm::vec2>& triangles, glm::ivec2 size);
    void DrawBatch(size_t first, size_t last);
    // What the draw list would show, as a hash.
    static uint64_t Fingerprint(const render::DrawList& list);
    // How the lit pass comes by what stays put: drawn with the rest, drawn and kept, or the copy kept.
    enum class Still { kDrawn, kKept, kRestored };
    Still ChooseStill(const glm::mat4& viewProjection, const glm::vec3& eye);
    void LitPass(const glm::mat4& viewProjection, const glm::mat4& sun, const glm::vec3& eye, double time,
                 const WorldOverlayPass::Frame& world, Still still);
    void DrawGroups(const std::vector<render::DrawGroup>& groups);
    void DrawGroups(const render::DrawGroup* begin, const render::DrawGroup* end);

    const render::MeshLibrary& meshes_;
    render::MaterialLibrary materials_;
    render::DrawList list_;
    Settings settings_;
    int samples_ = 0;
    int maxSamples_ = 0;
    float sceneScale_ = 1.0f;
    std::string glRenderer_;
    glm::ivec2 size_{0};
    uint32_t meshVersion_ = 0;
    uint64_t fingerprint_ = 0;
    uint64_t scenePrint_ = 0;  // the 3D picture's part of it
    glm::vec3 sunMin_{0.0f}, sunMax_{0.0f};
    uint64_t stillPrint_ = 0;             // what the kept picture of what stays put shows
    uint64_t lastStillPrint_ = 0;         // what the frame before would have kept
    std::vector<glm::ivec4> pieceRects_;  // the batch's pieces on the picture, for stillPrint_
    uint64_t pieceRectsPrint_ = 0;
    std::unique_ptr<Gpu> gpu_;
    std::vector<OverlayPass*> overlays_;
    std::vector<WorldOverlayPass*> worldOverlays_;
    Stats stats_;
};

}  // namespace df::gles
