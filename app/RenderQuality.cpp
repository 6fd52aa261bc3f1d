#include "app/RenderQuality.h"

#include "platform/core/World.h"
#include "platform/gles/Renderer.h"

namespace app {

RenderQuality::RenderQuality(df::gles::Renderer& renderer, const std::string& glRenderer,
                             glm::ivec2 framebuffer, int fixedSamples)
    : renderer_(renderer),
      controller_(df::render::IsSoftwareRenderer(glRenderer), renderer.MaxSamples(),
                  static_cast<long>(framebuffer.x) * framebuffer.y),
      fixed_(fixedSamples >= 0) {
    if (!fixed_) return;
    renderer_.SetSamples(fixedSamples);
    renderer_.SetShadowMapSize(2048);
    renderer_.SetSceneScale(1.0f);
}

void RenderQuality::Apply(df::World& world) {
    if (fixed_) {
        world.ReportQuality("Fixed by the command line (" + std::to_string(renderer_.Samples()) + "x MSAA)");
        return;
    }
    const df::render::QualityMode mode = df::render::QualityModeFrom(world.QualityRequested());
    if (mode != controller_.Mode()) {
        controller_.SetMode(mode);
        last_.reset();
    }
    renderer_.SetSamples(controller_.Samples());
    if (renderer_.ShadowMapSize() != controller_.ShadowMapSize())
        renderer_.SetShadowMapSize(controller_.ShadowMapSize());
    renderer_.SetSceneScale(controller_.Scale());
    world.ReportQuality(controller_.Describe());
}

void RenderQuality::FrameEnded(double now, bool drawn) {
    // The time between two drawn frames measures drawing; a pause in drawing measures nothing.
    if (!drawn) {
        last_.reset();
        return;
    }
    if (last_) controller_.FrameDrawn(now - *last_);
    last_ = now;
}

}  // namespace app
