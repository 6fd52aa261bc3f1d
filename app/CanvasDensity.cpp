#include "app/CanvasDensity.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Quality.h"

namespace app {

namespace {

using df::render::QualityController;

// As the 3D pass's judgements: later than this share of the budget is late, earlier is early.
constexpr double kLate = 1.15;
constexpr double kEarly = 0.75;
constexpr double kLongestGap = 1.0;
constexpr double kLongestWindow = 0.5;
constexpr int kFewestFrames = 3;
// The canvas a software rasteriser starts with, in pixels: about what it fills at 30 frames a second.
constexpr double kSoftwarePixels = 1280.0 * 720.0 * 1.3;
constexpr int kLongestPatience = 64;

}  // namespace

CanvasDensity::CanvasDensity(float deviceRatio, bool software, double cssPixels)
    : deviceRatio_(std::isfinite(deviceRatio) && deviceRatio > 0.0f ? deviceRatio : 1.0f) {
    while (lowestStep_ + 1 < kShareCount && deviceRatio_ * kShares[lowestStep_ + 1] >= kFewestPerCssPixel)
        ++lowestStep_;
    if (software)
        while (startStep_ < lowestStep_ &&
               cssPixels * deviceRatio_ * deviceRatio_ * kShares[startStep_] * kShares[startStep_] >
                   kSoftwarePixels)
            ++startStep_;
    Reset();
}

void CanvasDensity::Reset() {
    calmWindows_ = 0;
    patience_ = 8;
    triedUp_ = false;
    Change(startStep_);
}

void CanvasDensity::Change(int step) {
    step_ = std::clamp(step, 0, lowestStep_);
    // The first frames at a new size pay for new targets.
    settling_ = QualityController::kSettle;
    frames_ = 0;
    sum_ = 0.0;
    allSmallest_ = allFull_ = true;
}

float CanvasDensity::Ratio() const {
    return deviceRatio_ * kShares[step_];
}

int CanvasDensity::Percent() const {
    return static_cast<int>(std::lround(kShares[step_] * 100.0f));
}

void CanvasDensity::FrameDrawn(double seconds, bool sceneSmallest, bool sceneFull) {
    if (lowestStep_ == 0 || !(seconds > 0.0) || seconds > kLongestGap) return;
    if (settling_ > 0) {
        --settling_;
        return;
    }
    sum_ += seconds;
    allSmallest_ = allSmallest_ && sceneSmallest;
    allFull_ = allFull_ && sceneFull;
    if (++frames_ < QualityController::kWindow && (sum_ < kLongestWindow || frames_ < kFewestFrames)) return;
    const double average = sum_ / frames_;
    Judge(average);
    frames_ = 0;
    sum_ = 0.0;
    allSmallest_ = allFull_ = true;
}

void CanvasDensity::Judge(double average) {
    const double budget = QualityController::kBudgetSeconds;
    // Only what the 3D scale could not hold: while it still has a step to go, it goes first.
    if (average > budget * kLate) {
        calmWindows_ = 0;
        if (!allSmallest_ || step_ == lowestStep_) return;
        // A step up that did not hold goes back, and the next try waits longer.
        if (triedUp_) patience_ = std::min(patience_ * 2, kLongestPatience);
        triedUp_ = false;
        Change(step_ + 1);
        return;
    }
    if (!allFull_ || step_ == 0) {
        calmWindows_ = 0;
        return;
    }
    // The 3D pass has come back to full size in time: the canvas tries its next finer step.
    if (average < budget * kEarly || ++calmWindows_ >= patience_) {
        calmWindows_ = 0;
        triedUp_ = true;
        Change(step_ - 1);
    }
}

}  // namespace app
