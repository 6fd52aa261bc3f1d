#include "scenes/art/WalkCycle.h"

#include <cmath>

namespace df::game {

namespace art {

namespace {
float Fract(float x) {
    return x - std::floor(x);
}
// Half linear, half smooth: the foot leaves and lands softly without a fast middle.
float Ease(float t) {
    return 0.5f * (t + t * t * (3.0f - 2.0f * t));
}
}  // namespace

void WalkCycle::Start(const std::array<glm::vec3, 2>& ankles) {
    walking_ = true;
    hasLast_ = false;
    // Left at mid-stance: the first steps need no stretch from a standing start.
    phase_ = kStance * 0.5f;
    for (int side = 0; side < 2; ++side) {
        Foot& f = feet_[static_cast<size_t>(side)];
        f.ankle = f.liftOff = ankles[static_cast<size_t>(side)];
        f.planted = InStance(side);
        f.liftPhase = f.planted ? kStance : FootPhase(side);
    }
}

float WalkCycle::FootPhase(int side) const {
    return Fract(phase_ + (side == 0 ? 0.0f : 0.5f));
}

void WalkCycle::Advance(const glm::vec3& hips, const glm::vec3& forward, float ankleHeight, float dt) {
    if (!walking_) return;
    if (hasLast_) {
        glm::vec3 moved = hips - last_;
        moved.y = 0.0f;
        phase_ = Fract(phase_ + glm::length(moved) / kCycleLength);
    }
    last_ = hips;
    hasLast_ = true;

    glm::vec3 ahead{forward.x, 0.0f, forward.z};
    ahead = glm::length(ahead) > 1e-6f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
    const glm::vec3 leftward{ahead.z, 0.0f, -ahead.x};  // +X of a body facing `ahead`
    for (int side = 0; side < 2; ++side) {
        Foot& f = feet_[static_cast<size_t>(side)];
        const float q = FootPhase(side);
        if (q < kStance) {
            // Landing: the foot stays where its swing brought it until it lifts again.
            if (!f.planted) f.ankle.y = ankleHeight;
            f.planted = true;
            continue;
        }
        if (f.planted) {
            f.planted = false;
            f.liftOff = f.ankle;
            f.liftPhase = q;
        }
        // It lands half a stance ahead of where the hips will be by then.
        const float toLanding = (1.0f - q) * kCycleLength;
        const float sideSign = side == 0 ? 1.0f : -1.0f;
        glm::vec3 landing =
            hips + ahead * (toLanding + kStance * kCycleLength * 0.5f) + leftward * (kHalfWidth * sideSign);
        landing.y = ankleHeight;
        const float span = 1.0f - f.liftPhase;
        const float t = span > 1e-4f ? glm::clamp((q - f.liftPhase) / span, 0.0f, 1.0f) : 1.0f;
        glm::vec3 toward = f.liftOff + (landing - f.liftOff) * Ease(t) - f.ankle;
        toward.y = 0.0f;
        const float most = kMostSwingSpeed * dt;
        if (glm::length(toward) > most) toward = glm::normalize(toward) * most;
        f.ankle += toward;
        f.ankle.y = glm::mix(f.liftOff.y, ankleHeight, t) + kLift * std::sin(3.14159265f * t);
    }
}

}  // namespace art

}  // namespace df::game
