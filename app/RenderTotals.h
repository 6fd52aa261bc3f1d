#pragma once
#include <chrono>
#include <cstddef>
#include <string>

#include "platform/gles/Renderer.h"

namespace app {

// What the console's render query reports of a drawn game (a window, the web page): sums of the
// frames drawn since it last asked.
class RenderTotals {
public:
    void Add(const df::gles::Renderer::Stats& frame, int uiDraws, size_t uiQuads);
    // frames, fps, build_ms, draws, instances, triangles, msaa, ui_draws, ui_quads, then the 3D
    // pass's share of the frame's width in percent as the last frame drew it, its shadow map's size
    // and the frames in which the still shadow map was drawn, then those that started from the
    // picture kept of what stays put; then starts over.
    std::string Report(int samples, int shadowMapSize);

private:
    int frames_ = 0;
    double buildMs_ = 0.0;
    long drawCalls_ = 0;
    int instances_ = 0;
    long triangles_ = 0;
    long uiDraws_ = 0;
    size_t uiQuads_ = 0;
    int scalePercent_ = 100;
    int stillShadows_ = 0;
    int stillKept_ = 0;
    int stillRelit_ = 0;
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
};

}  // namespace app
