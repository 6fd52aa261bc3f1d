/*
 * Gathers the statistics of drawn frames and writes them as one line of names and numbers. Add
 * takes in a frame; Report averages or prints what has gathered, then resets it all.
 */
#include "app/RenderTotals.h"

#include "app/NumberFormat.h"

namespace app {

void RenderTotals::Add(const df::gles::Renderer::Stats& frame, int uiDraws, size_t uiQuads) {
    ++frames_;
    buildMs_ += frame.buildMs;
    drawCalls_ += frame.drawCalls;
    // Assigned, not added: instances, triangles and UI quads are the last frame's.
    instances_ = frame.instances;
    triangles_ = frame.triangles;
    uiDraws_ += uiDraws;
    uiQuads_ = uiQuads;
    stillShadows_ += frame.stillShadowsDrawn ? 1 : 0;
    stillKept_ += frame.stillKept ? 1 : 0;
    stillRelit_ += frame.stillRelit ? 1 : 0;
    // Rounded down: 853 of 1280 pixels gives 66. A frame without width keeps the earlier
    // percentage.
    if (frame.frame.x > 0) scalePercent_ = static_cast<int>(100L * frame.scene.x / frame.frame.x);
}

std::string RenderTotals::Report(int samples, int shadowMapSize) {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - since_).count();
    // Without frames the averages divide 0 by 1 and read 0.
    const double frames = frames_ > 0 ? frames_ : 1;
    // Built before the reset, which also restarts since_.
    const std::string line =
        "frames " + FormatInt(frames_) + " fps " + FormatFloat(static_cast<float>(frames_ / seconds)) +
        " build_ms " + FormatFloat(static_cast<float>(buildMs_ / frames)) + " draws " +
        FormatFloat(static_cast<float>(static_cast<double>(drawCalls_) / frames)) + " instances " +
        FormatInt(instances_) + " triangles " + std::to_string(triangles_) + " msaa " + FormatInt(samples) +
        " ui_draws " + FormatFloat(static_cast<float>(static_cast<double>(uiDraws_) / frames)) +
        " ui_quads " + std::to_string(uiQuads_) + " scale " + FormatInt(scalePercent_) + " shadow_map " +
        FormatInt(shadowMapSize) + " still_shadows " + FormatInt(stillShadows_) + " still_kept " +
        FormatInt(stillKept_) + " still_relit " + FormatInt(stillRelit_);
    *this = RenderTotals{};
    return line;
}

}  // namespace app
