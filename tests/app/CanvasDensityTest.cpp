#include "app/CanvasDensity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/render/Quality.h"

using app::CanvasDensity;
using df::render::QualityController;

namespace {

// A page on a software rasteriser: the 3D pass's scale and the canvas's density adapt together, as
// the page wires them. cost(canvas pixels, 3D scale) is the time between two frames.
struct Page {
    Page(float deviceRatio, double cssPixels, std::function<double(double, float)> f)
        : css(cssPixels),
          density(deviceRatio, true, cssPixels),
          quality(true, 0, static_cast<long>(cssPixels * density.Ratio() * density.Ratio())),
          cost(std::move(f)) {}
    double css;
    CanvasDensity density;
    QualityController quality;
    std::function<double(double, float)> cost;
    // The largest 3D scale seen at a change of density, and the fewest pixels per CSS pixel.
    float scaleAtChange = 0.0f;
    float lowestRatio = 100.0f;

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            const float ratio = density.Ratio();
            const float scale = quality.Scale();
            const double seconds = cost(css * ratio * ratio, scale);
            quality.FrameDrawn(seconds);
            density.FrameDrawn(seconds,
                               scale <= QualityController::kScales[QualityController::kScaleCount - 1],
                               scale >= 1.0f);
            if (density.Ratio() != ratio) scaleAtChange = std::max(scaleAtChange, scale);
            lowestRatio = std::min(lowestRatio, density.Ratio());
        }
    }
};

constexpr double kSideways = 915.0 * 412.0;

}  // namespace

TEST(CanvasDensity, ASoftwareRasteriserStartsOnACoarserCanvasThatStillReadsSharply) {
    const struct {
        const char* what;
        float deviceRatio;
        bool software;
        double css;
        float ratio;
        int percent;
    } cases[] = {
        {"a phone sideways on a CPU", 2.6f, true, kSideways, 2.6f * 0.65f, 65},
        {"the same phone's GPU", 2.6f, false, kSideways, 2.6f, 100},
        {"a desktop page on a CPU", 1.0f, true, 1280.0 * 720.0, 1.0f, 100},
        {"a large screen at 1.5: one step down would blur its text", 1.5f, true, 2560.0 * 1440.0, 1.5f, 100},
        {"a denser phone goes further", 3.0f, true, kSideways, 1.5f, 50},
        {"a ratio the page cannot tell", 0.0f, true, kSideways, 1.0f, 100},
    };
    for (const auto& c : cases) {
        const CanvasDensity d(c.deviceRatio, c.software, c.css);
        EXPECT_FLOAT_EQ(d.Ratio(), c.ratio) << c.what;
        EXPECT_EQ(d.Percent(), c.percent) << c.what;
    }
}

TEST(CanvasDensity, TheCanvasGivesWayOnlyOnceThe3DScaleIsAtItsSmallestAndNeverPastReadableText) {
    // Every canvas pixel costs (the UI, the stretch, the browser's compositing), and the 3D pass's
    // pixels cost more: even the floor runs late, so the page ends there and holds.
    Page page(2.6f, kSideways,
              [](double pixels, float scale) { return pixels * (3e-8 + 6e-8 * scale * scale); });
    page.Run(400);
    EXPECT_FLOAT_EQ(page.density.Ratio(), 2.6f * 0.5f);
    EXPECT_GE(page.lowestRatio, CanvasDensity::kFewestPerCssPixel);
    EXPECT_FLOAT_EQ(page.scaleAtChange, 0.4f) << "the 3D pass went as small as it goes first";
    EXPECT_FLOAT_EQ(page.quality.Scale(), 0.4f);
}

TEST(CanvasDensity, WhenTheLoadGoesTheCanvasComesBackAfterThe3DPass) {
    Page page(2.6f, kSideways,
              [](double pixels, float scale) { return pixels * (3e-8 + 6e-8 * scale * scale); });
    page.Run(400);
    ASSERT_LT(page.density.Percent(), 100);
    page.cost = [](double, float) { return 0.008; };
    page.scaleAtChange = 0.0f;
    page.Run(2000);
    EXPECT_EQ(page.density.Percent(), 100);
    EXPECT_FLOAT_EQ(page.scaleAtChange, 1.0f) << "the canvas grows only with the 3D pass at full size";
}

TEST(CanvasDensity, FramesAtTheScreensRateStallsAndAResetChangeNothingElse) {
    const struct {
        const char* what;
        double seconds;
    } cases[] = {{"vsync at 60 Hz", 1.0 / 60.0}, {"a hidden tab", 2.0}, {"a clock that went back", -0.01}};
    for (const auto& c : cases) {
        Page page(2.6f, kSideways, [&c](double, float) { return c.seconds; });
        const float start = page.density.Ratio();
        page.Run(3000);
        EXPECT_GE(page.density.Ratio(), start) << c.what;
        EXPECT_GE(page.lowestRatio, start) << c.what;
    }
    // A device that ran late and came down starts over from its first density.
    Page page(2.6f, kSideways, [](double pixels, float) { return pixels * 1e-7; });
    page.Run(400);
    ASSERT_EQ(page.density.Percent(), 50);
    page.density.Reset();
    EXPECT_EQ(page.density.Percent(), 65);
}
