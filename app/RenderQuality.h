#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "app/CanvasDensity.h"
#include "platform/render/Quality.h"

namespace df {
class World;
}
namespace df::gles {
class Renderer;
}

namespace app {

// Between a drawn game (the window, the page) and its renderer: the quality the player chose in
// Settings, adapted to the device and to how long frames take, set on the renderer before each
// frame and told back to the game. The command line's --msaa fixes it instead, at full resolution,
// so benchmark rows compare the same work.
class RenderQuality {
public:
    // fixedSamples < 0: the setting decides. framebuffer: the pixels the first frame will have;
    // glRenderer: the GL's name for itself (a browser hides the real one from GL_RENDERER).
    RenderQuality(df::gles::Renderer& renderer, const std::string& glRenderer, glm::ivec2 framebuffer,
                  int fixedSamples);
    // Before a frame.
    void Apply(df::World& world);
    // A frame ended at now seconds of a steady clock, drawn or (nothing changed) not.
    void FrameEnded(double now, bool drawn);

    // The page's canvas may be drawn coarser than the device's pixels when the 3D scale cannot hold
    // the budget alone (see CanvasDensity); cssPixels: the canvas's area in CSS pixels.
    void AdaptCanvas(float deviceRatio, double cssPixels);
    // The canvas pixels per CSS pixel to draw at; the device's ratio when the canvas does not adapt.
    float CanvasRatio() const;

private:
    df::gles::Renderer& renderer_;
    df::render::QualityController controller_;
    bool software_;
    bool fixed_;
    std::optional<double> last_;
    std::optional<CanvasDensity> canvas_;
};

}  // namespace app
