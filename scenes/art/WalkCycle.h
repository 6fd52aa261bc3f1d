#pragma once
#include <array>
#include <glm/glm.hpp>

namespace df::game {

namespace art {

// Where an employee's feet are while it walks, in the world. The cycle advances with the distance
// the body travels, not with the clock, so the stride always matches the walking speed: a foot in
// its stance stays planted where it landed, and the swinging foot lands ahead of the hips on the
// line the body is heading along.
class WalkCycle {
public:
    static constexpr float kCycleLength = 0.9f;  // metres of travel per two steps
    static constexpr float kStance = 0.6f;       // the share of a foot's cycle spent on the ground
    static constexpr float kLift = 0.08f;        // how high a swinging ankle rises
    static constexpr float kHalfWidth = 0.1f;    // each foot from the line of travel
    // A swinging foot never outruns this (metres per second): where the body turns, the landing
    // mark moves, and the foot follows it rather than jumping.
    static constexpr float kMostSwingSpeed = 4.0f;

    // Begins with the feet where they stand (ankles, left then right), the left one planted under
    // the hips and the right one already on its way.
    void Start(const std::array<glm::vec3, 2>& ankles);
    void Stop() { walking_ = false; }
    bool Walking() const { return walking_; }

    // The body has moved to `hips` (its root over the floor, world) heading along `forward` (world,
    // level) over `dt` seconds; `ankleHeight` is the ankles' height while on the ground.
    void Advance(const glm::vec3& hips, const glm::vec3& forward, float ankleHeight, float dt);

    // 0 to 1 over a cycle; the left foot lands at 0, the right at 0.5.
    float Phase() const { return phase_; }
    // The foot's own phase, 0 to 1: on the ground below kStance.
    float FootPhase(int side) const;
    bool InStance(int side) const { return FootPhase(side) < kStance; }
    glm::vec3 Ankle(int side) const { return feet_[static_cast<size_t>(side)].ankle; }

private:
    struct Foot {
        glm::vec3 ankle{0.0f};
        glm::vec3 liftOff{0.0f};
        float liftPhase = kStance;  // the foot phase at which its swing began
        bool planted = true;
    };
    bool walking_ = false;
    float phase_ = 0.0f;
    glm::vec3 last_{0.0f};
    bool hasLast_ = false;
    std::array<Foot, 2> feet_{};
};

}  // namespace art

}  // namespace df::game
