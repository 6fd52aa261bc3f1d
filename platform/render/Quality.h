#pragma once
#include <string>
#include <string_view>

namespace df::render {

// The player's choice of picture quality (the Settings panel stores it).
enum class QualityMode {
    Auto = 0,  // by the device, and the 3D picture drawn smaller while frames run late
    High = 1,  // 4x multisampling where offered, a 2048 shadow map, always full resolution
    Fast = 2,  // no multisampling, a 1024 shadow map, and the 3D picture drawn smaller if need be
};
QualityMode QualityModeFrom(int stored);  // an unknown number is Auto

// GL_RENDERER names a rasteriser that runs on the CPU (llvmpipe, softpipe, SwiftShader).
bool IsSoftwareRenderer(std::string_view glRenderer);

// Chooses the renderer's quality and keeps frames within their budget by drawing the 3D pass at a
// smaller share of the frame's width and height while frames run late, and larger again once they
// have time to spare. Where even the smallest runs late, a smaller picture that buys little is not
// worth its blur: the largest whose frames come within a tenth of the fastest is held. Pure logic:
// it hears the time between drawn frames and answers with the settings to draw the next one with.
class QualityController {
public:
    static constexpr double kBudgetSeconds = 1.0 / 60.0;
    // The scene's shares of the frame's sides it moves between, largest first.
    static constexpr float kScales[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f};
    static constexpr int kScaleCount = sizeof(kScales) / sizeof(kScales[0]);
    // Frames in one judgement (or half a second of them when they are slow); the first few after
    // a change are not counted (new targets).
    static constexpr int kWindow = 20;
    static constexpr int kSettle = 4;

    // software: the GL renderer runs on the CPU; maxSamples as the context offers; pixels: of the
    // frame, which on a software rasteriser starts the scene at about 1280 x 720 at most.
    QualityController(bool software, int maxSamples, long pixels);

    void SetMode(QualityMode mode);
    QualityMode Mode() const { return mode_; }
    // A frame was drawn this long after the one before. Gaps of a second or more (a stall, a
    // hidden window) are no measure of drawing and are ignored.
    void FrameDrawn(double seconds);

    int Samples() const;
    int ShadowMapSize() const;
    float Scale() const { return mode_ == QualityMode::High ? 1.0f : kScales[step_]; }
    // What Settings shows: the mode, and what it chose, e.g. "Auto: 2x MSAA, 3D at 80 %".
    std::string Describe() const;

private:
    void Judge(double average);
    // Holds the largest picture whose frames come within a tenth of the fastest measured.
    void HoldBest();
    void Change(int step);

    bool software_;
    int maxSamples_;
    QualityMode mode_ = QualityMode::Auto;
    int step_ = 0;
    int startStep_ = 0;
    int frames_ = 0;  // counted in the current window, after the settling ones
    int settling_ = 0;
    double sum_ = 0.0;
    // After a step up that ran late, the next try waits twice as long.
    int calmWindows_ = 0;
    int patience_ = 4;
    int triedUpFrom_ = -1;
    // The average frame last judged at each step (0: not yet), for when no step holds the budget.
    double timeAt_[kScaleCount] = {};
    // No step holds the budget: the one held anyway (-1: none), and its frames then.
    int held_ = -1;
    double heldTime_ = 0.0;
    bool tryingFull_ = false;  // the full picture tried once more, to compare
};

}  // namespace df::render
