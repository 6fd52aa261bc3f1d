#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

#include "platform/render/Quality.h"

using df::render::IsSoftwareRenderer;
using df::render::QualityController;
using df::render::QualityMode;

namespace {

// Frames of a device whose frame takes fixed seconds plus pixels * scale^2; counts the frames
// drawn at each scale after the first settle frames.
struct Device {
    explicit Device(std::function<double(float)> f) : cost(std::move(f)) {}
    std::function<double(float)> cost;
    std::map<float, int> at;
    int frames = 0;

    void Run(QualityController& q, int count, int settle = 0) {
        for (int i = 0; i < count; ++i) {
            const float s = q.Scale();
            if (i >= settle) ++at[s];
            q.FrameDrawn(cost(s));
            ++frames;
        }
    }
};

double Slow(float s) {
    // 28 ms at full size, 15.8 ms at 70 %, 19.4 ms (late) at 80 %.
    return 0.004 + 0.024 * s * s;
}

}  // namespace

TEST(Quality, SoftwareRasterisersAreKnownByName) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                 {"softpipe", true},
                 {"Google SwiftShader", true},
                 {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", true},
                 {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                 {"Adreno (TM) 640", false},
                 {"", false}};
    for (const auto& c : cases) EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

TEST(Quality, StartsCheaperOnTheCpuAndAsOfferedOnAGpu) {
    const struct {
        bool software;
        int maxSamples;
        long pixels;
        int samples, shadow;
        float scale;
        const char* shown;
    } cases[] = {
        {false, 8, 1280 * 720, 4, 2048, 1.0f, "Auto (4x MSAA, 3D at 100 %)"},
        {false, 2, 2379 * 1071, 2, 2048, 1.0f, "Auto (2x MSAA, 3D at 100 %)"},
        {true, 4, 1280 * 720, 0, 1024, 1.0f, "Auto (no MSAA, 3D at 100 %)"},
        // A phone held sideways: about as many pixels as 1280 x 720 to start with.
        {true, 4, 2379 * 1071, 0, 1024, 0.6f, "Auto (no MSAA, 3D at 60 %)"},
    };
    for (const auto& c : cases) {
        QualityController q(c.software, c.maxSamples, c.pixels);
        EXPECT_EQ(q.Samples(), c.samples) << c.shown;
        EXPECT_EQ(q.ShadowMapSize(), c.shadow) << c.shown;
        EXPECT_FLOAT_EQ(q.Scale(), c.scale) << c.shown;
        EXPECT_EQ(q.Describe(), c.shown);
    }
}

TEST(Quality, AutoHoldsTheBudgetAtTheLargestScaleThatFitsAndComesBackWhenTheLoadGoes) {
    QualityController q(true, 4, 1280 * 720);
    Device slow{Slow};
    slow.Run(q, 3000, 300);
    // Mostly at 70 %; now and then a try at 80 %, which runs late and goes back.
    EXPECT_GE(slow.at[0.7f], 2700 * 9 / 10);
    EXPECT_EQ(slow.at.begin()->first, 0.7f) << "never smaller than needed";
    EXPECT_LE(slow.at[0.8f], 2700 / 10);
    EXPECT_EQ(slow.at.count(1.0f), 0u);

    // The load goes: there is time to spare and the picture grows back.
    Device fast{[](float) { return 0.008; }};
    fast.Run(q, 200);
    EXPECT_FLOAT_EQ(q.Scale(), 1.0f);
}

TEST(Quality, AutoLeavesAScaleWhoseFramesRunEvenALittleLate) {
    // 14.3 ms at 70 %, 17.5 ms at 80 %: only a little late, but short of 60.
    QualityController q(true, 4, 1280 * 720);
    Device device{[](float s) { return 0.004 + 0.0211 * s * s; }};
    device.Run(q, 3000, 300);
    EXPECT_GE(device.at[0.7f], 2700 * 9 / 10);
    EXPECT_LE(device.at[0.8f], 2700 / 10);
}

TEST(Quality, AVerySlowDeviceComesDownInAFewSeconds) {
    // A phone's canvas on a CPU: 300 ms a frame at full size, so 40 % is the best it can do.
    QualityController q(true, 4, 1280 * 720);
    Device phone([](float s) { return 0.3 * s * s; });
    double seconds = 0.0;
    while (seconds < 5.0 && q.Scale() > 0.4f) {
        seconds += phone.cost(q.Scale());
        phone.Run(q, 1);
    }
    EXPECT_FLOAT_EQ(q.Scale(), 0.4f) << "after " << seconds << " s";
}

// Where no scale holds the budget, a smaller picture is chosen only when it buys real time: a
// device whose frames cost the same at any size (stretching the smaller one even costs a little)
// keeps the full picture, one whose small picture is much faster keeps that.
TEST(Quality, WhereNothingHoldsTheBudgetASmallerPictureMustBuyRealTime) {
    const struct {
        const char* what;
        double (*cost)(float);
        float held;
    } cases[] = {
        {"18 ms at full size, 17.5 ms at 40 %",
         [](float s) { return 0.0165 + 0.0015 * s * s + (s < 1.0f ? 0.00075 : 0.0); }, 1.0f},
        {"43 ms at full size, 17.8 ms at 40 %", [](float s) { return 0.013 + 0.03 * s * s; }, 0.4f},
    };
    for (const auto& c : cases) {
        QualityController q(true, 4, 1280 * 720);
        Device d{c.cost};
        d.Run(q, 3000, 600);
        EXPECT_FLOAT_EQ(q.Scale(), c.held) << c.what;
        EXPECT_GE(d.at[c.held], 2400 * 95 / 100) << c.what;
    }
    // Held small, the device grows lighter, and the picture grows back.
    QualityController q(true, 4, 1280 * 720);
    Device heavy{[](float s) { return 0.013 + 0.03 * s * s; }};
    heavy.Run(q, 2000);
    Device light{[](float) { return 0.008; }};
    light.Run(q, 300);
    EXPECT_FLOAT_EQ(q.Scale(), 1.0f);
}

TEST(Quality, FramesHeldToTheScreensRateAndStallsChangeNothing) {
    const struct {
        const char* what;
        double seconds;
    } cases[] = {{"vsync at 60 Hz", 1.0 / 60.0}, {"a hidden window", 2.0}, {"a clock that went back", -0.01}};
    for (const auto& c : cases) {
        QualityController q(false, 4, 1920 * 1080);
        Device d{[&c](float) { return c.seconds; }};
        d.Run(q, 2000);
        EXPECT_EQ(d.at.size(), 1u) << c.what;
        EXPECT_FLOAT_EQ(q.Scale(), 1.0f) << c.what;
    }
}

TEST(Quality, ThePlayersChoiceHoldsOrAdaptsAsChosen) {
    QualityController q(true, 4, 1280 * 720);
    q.SetMode(QualityMode::High);
    Device slow{Slow};
    slow.Run(q, 1000);
    EXPECT_EQ(slow.at.size(), 1u);
    EXPECT_EQ(q.Describe(), "High (4x MSAA, 3D at 100 %)");
    EXPECT_EQ(q.ShadowMapSize(), 2048);

    q.SetMode(QualityMode::Fast);
    EXPECT_EQ(q.Samples(), 0);
    EXPECT_EQ(q.ShadowMapSize(), 1024);
    slow.Run(q, 500);
    EXPECT_LT(q.Scale(), 1.0f);

    q.SetMode(QualityMode::Auto);
    EXPECT_FLOAT_EQ(q.Scale(), 1.0f) << "a new choice starts over";

    EXPECT_EQ(df::render::QualityModeFrom(1), QualityMode::High);
    EXPECT_EQ(df::render::QualityModeFrom(2), QualityMode::Fast);
    for (int stored : {0, -1, 3, 99}) EXPECT_EQ(df::render::QualityModeFrom(stored), QualityMode::Auto);
}
