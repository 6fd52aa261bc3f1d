#pragma once
#include <memory>
#include <string>

#include "platform/gles/Overlay.h"
#include "platform/gles/UiPassCache.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiPainter.h"

namespace df {
class World;
class Log;
}  // namespace df

namespace df::gles {

// Draws the UI with one program and one R8 atlas: the screen's canvases over the finished 3D
// picture, and the images that stand in the office (the motivation bars) inside the 3D pass,
// depth-tested against the furniture. Each is one draw call of batched quads.
class UiPass final : public OverlayPass, public WorldOverlayPass {
public:
    // Null when the program does not build; why says what failed. Needs a current GL context for
    // its whole life; the atlas must outlive the pass.
    static std::unique_ptr<UiPass> Create(const UiAtlas& atlas, Log* log, std::string& why);
    ~UiPass() override;
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // The world whose UI is drawn (null draws nothing), and the log that hears of unknown sprites.
    void SetWorld(World* world, Log* log) {
        world_ = world;
        painter_.SetLog(log);
    }

    // Each paints its list of the frame; the draw that follows draws it.
    uint64_t PrepareOverlay(const OverlayPass::Frame& frame) override;
    uint64_t PrepareInWorld(const WorldOverlayPass::Frame& frame) override;
    void DrawOverlay(const OverlayPass::Frame& frame) override;
    bool LayWithScene(const OverlayPass::Frame& frame) override;
    void DrawInWorld(const WorldOverlayPass::Frame& frame) override;

    // Draw calls and quads of the last frame, both passes together.
    int LastDrawCalls() const { return lastDraws_; }
    size_t LastQuads() const { return lastQuads_; }

    struct Gpu;

private:
    UiPass(const UiAtlas& atlas, Log* log);
    bool Init(std::string& why);
    void Draw(const UiDrawList& list, int stream, const glm::mat4& matrix);
    // The screen's UI over the frame; withScene: together with the 3D picture, if the cache can.
    bool Compose(const OverlayPass::Frame& frame, bool withScene);

    UiPainter painter_;
    const UiAtlas& atlas_;
    static uint64_t Fingerprint(const UiDrawList& list);

    UiDrawList worldList_, screenList_;
    uint64_t screenPrint_ = 0;
    UiPassCache cache_;
    World* world_ = nullptr;
    std::unique_ptr<Gpu> gpu_;
    int draws_ = 0;
    size_t quads_ = 0;
    int worldDraws_ = 0;
    size_t worldQuads_ = 0;
    int lastDraws_ = 0;
    size_t lastQuads_ = 0;
};

}  // namespace df::gles
