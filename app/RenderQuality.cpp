/*
 * Carries the chosen quality to the renderer before a frame and turns measured frame times into
 * the next choice. Apply hands the controller's samples, shadow map size and scale to the
 * renderer; FrameEnded gives the controller the time between drawn frames, and the next Apply
 * picks up what came of it. With a fixed sample count the constructor sets the renderer once and
 * Apply only reports.
 */
#include "app/RenderQuality.h"

#include "platform/core/World.h"
#include "platform/gles/Renderer.h"

namespace app {

RenderQuality::RenderQuality(df::gles::Renderer& renderer, const std::string& glRenderer,
                             glm::ivec2 framebuffer, int fixedSamples)
    : renderer_(renderer),
      controller_(df::render::IsSoftwareRenderer(glRenderer), renderer.MaxSamples(),
                  static_cast<long>(framebuffer.x) * framebuffer.y),
      software_(df::render::IsSoftwareRenderer(glRenderer)),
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
        if (canvas_) canvas_->Reset();
        // Times from the old mode must not count for the new one: the next drawn frame only sets a
        // starting point.
        last_.reset();
    }
    renderer_.SetSamples(controller_.Samples());
    if (renderer_.ShadowMapSize() != controller_.ShadowMapSize())
        renderer_.SetShadowMapSize(controller_.ShadowMapSize());
    renderer_.SetSceneScale(controller_.Scale());
    std::string shown = controller_.Describe();
    // Goes inside the closing bracket: a text ending in "x)" then ends in "x, page at 80 %)".
    if (canvas_ && canvas_->Percent() != 100 && !shown.empty() && shown.back() == ')')
        shown.insert(shown.size() - 1, ", page at " + std::to_string(canvas_->Percent()) + " %");
    world.ReportQuality(shown);
}

void RenderQuality::AdaptCanvas(float deviceRatio, double cssPixels) {
    // Fixed numbers compare the same work, and High always draws the device's own pixels.
    if (!fixed_) canvas_.emplace(deviceRatio, software_, cssPixels);
}

float RenderQuality::CanvasRatio() const {
    if (!canvas_) return 0.0f;
    return controller_.Mode() == df::render::QualityMode::High ? canvas_->DeviceRatio() : canvas_->Ratio();
}

void RenderQuality::FrameEnded(double now, bool drawn) {
    // The time between two drawn frames measures drawing; a pause in drawing measures nothing.
    if (!drawn) {
        last_.reset();
        return;
    }
    if (last_) {
        // Read before FrameDrawn, which may change it: the canvas needs the scale the measured
        // frame was drawn at.
        const float scale = controller_.Scale();
        controller_.FrameDrawn(now - *last_);
        using Controller = df::render::QualityController;
        if (canvas_ && controller_.Mode() != df::render::QualityMode::High)
            canvas_->FrameDrawn(now - *last_, scale <= Controller::kScales[Controller::kScaleCount - 1],
                                scale >= 1.0f);
    }
    last_ = now;
}

}  // namespace app
