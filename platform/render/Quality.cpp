#include "platform/render/Quality.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <iterator>

namespace df::render {

namespace {

// Frames later than this share of the budget step down (a hair over it is a clock's jitter: a scale
// whose frames run later does not hold the rate, however little), earlier than this one step up at
// once.
constexpr double kLate = 1.02;
constexpr double kEarly = 0.75;
// A frame this far apart from the last was not held up by drawing (a stall, a dragged window).
constexpr double kLongestGap = 1.0;
// A judgement waits for this much time when frames are slow, not for a whole window of them.
constexpr double kLongestWindow = 0.5;
constexpr int kFewestFrames = 3;
// The scene a software rasteriser starts with, in pixels: what it holds at 1280 x 720.
constexpr double kSoftwarePixels = 1280.0 * 720.0;
constexpr int kLongestPatience = 64;
// Where no scale holds the budget, a smaller picture must be this much faster to be chosen; and
// the one held is left when its frames grow this much slower (more in the office, say).
constexpr double kWorthItsBlur = 1.1;
constexpr double kHeldLoad = 1.5;

}  // namespace

QualityMode QualityModeFrom(int stored) {
    return stored == 1 ? QualityMode::High : stored == 2 ? QualityMode::Fast : QualityMode::Auto;
}

bool IsSoftwareRenderer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "swiftshader"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

QualityController::QualityController(bool software, int maxSamples, long pixels)
    : software_(software), maxSamples_(std::max(0, maxSamples)) {
    if (software_)
        while (startStep_ + 1 < kScaleCount &&
               static_cast<double>(pixels) * kScales[startStep_] * kScales[startStep_] >
                   kSoftwarePixels * 1.02)
            ++startStep_;
    SetMode(QualityMode::Auto);
}

void QualityController::SetMode(QualityMode mode) {
    mode_ = mode;
    calmWindows_ = 0;
    patience_ = 4;
    triedUpFrom_ = -1;
    std::fill(std::begin(timeAt_), std::end(timeAt_), 0.0);
    held_ = -1;
    tryingFull_ = false;
    Change(mode == QualityMode::High ? 0 : startStep_);
}

void QualityController::Change(int step) {
    step_ = std::clamp(step, 0, kScaleCount - 1);
    settling_ = kSettle;
    frames_ = 0;
    sum_ = 0.0;
}

void QualityController::FrameDrawn(double seconds) {
    if (mode_ == QualityMode::High || !(seconds > 0.0) || seconds > kLongestGap) return;
    if (settling_ > 0) {
        --settling_;
        return;
    }
    sum_ += seconds;
    if (++frames_ < kWindow && (sum_ < kLongestWindow || frames_ < kFewestFrames)) return;
    const double average = sum_ / frames_;
    frames_ = 0;
    sum_ = 0.0;
    Judge(average);
}

void QualityController::Judge(double average) {
    timeAt_[step_] = average;
    const bool late = average > kBudgetSeconds * kLate;
    if (tryingFull_) {
        tryingFull_ = false;
        if (late) {
            HoldBest();
            return;
        }
    }
    // Held because nothing holds the budget: it stays while its frames stay as they were.
    if (held_ >= 0) {
        if (late && step_ == held_ && average <= heldTime_ * kHeldLoad) return;
        held_ = -1;
    }
    if (late && step_ == kScaleCount - 1) {
        // The smallest picture runs late too. Unless the full one is known to be far slower, it is
        // tried once more (what was measured while the office was being set up says little).
        const double full = timeAt_[0];
        if (step_ != 0 && (full <= 0.0 || full <= average * 3.0)) {
            tryingFull_ = true;
            Change(0);
        } else {
            HoldBest();
        }
        return;
    }
    if (late) {
        // A step up that did not hold goes back, and the next try waits longer.
        if (triedUpFrom_ == step_ + 1) patience_ = std::min(patience_ * 2, kLongestPatience);
        triedUpFrom_ = -1;
        calmWindows_ = 0;
        // Far too late takes two steps at once: a slow device gets there in a second or two.
        Change(step_ + (average > kBudgetSeconds * 2.0 ? 2 : 1));
        return;
    }
    triedUpFrom_ = -1;
    if (step_ == 0) return;
    // A frame held to the screen's rate never shows how much time it has to spare, so a calm
    // spell tries the next step up.
    if (average < kBudgetSeconds * kEarly || ++calmWindows_ >= patience_) {
        calmWindows_ = 0;
        triedUpFrom_ = step_;
        Change(step_ - 1);
    }
}

void QualityController::HoldBest() {
    double fastest = 0.0;
    for (double t : timeAt_)
        if (t > 0.0 && (fastest == 0.0 || t < fastest)) fastest = t;
    int best = kScaleCount - 1;
    for (int i = 0; i < kScaleCount; ++i)
        if (timeAt_[i] > 0.0 && timeAt_[i] <= fastest * kWorthItsBlur) {
            best = i;
            break;
        }
    held_ = best;
    heldTime_ = timeAt_[best];
    Change(best);
}

int QualityController::Samples() const {
    if (mode_ == QualityMode::Fast || (mode_ == QualityMode::Auto && software_)) return 0;
    return std::min(4, maxSamples_);
}

int QualityController::ShadowMapSize() const {
    return mode_ == QualityMode::Fast || (mode_ == QualityMode::Auto && software_) ? 1024 : 2048;
}

std::string QualityController::Describe() const {
    const char* name = mode_ == QualityMode::High ? "High" : mode_ == QualityMode::Fast ? "Fast" : "Auto";
    const int samples = Samples();
    const std::string msaa = samples > 0 ? std::to_string(samples) + "x MSAA" : "no MSAA";
    const int percent = static_cast<int>(std::lround(Scale() * 100.0f));
    return std::string(name) + " (" + msaa + ", 3D at " + std::to_string(percent) + " %)";
}

}  // namespace df::render
