#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/animation/Skeleton.h"

namespace df::game {

namespace art {

// What a pose needs to know of the world, in the employee's own space (its node: +Z forward, the
// floor at y = 0).
struct PoseContext {
    double time = 0.0;        // game seconds
    float ownPhase = 0.0f;    // 0 to 1: keeps five typists, breathers and talkers out of step
    float bodyYaw = 0.0f;     // radians the body is turned from the node's facing (walking turns it)
    glm::vec3 standAt{0.0f};  // where the hips stand over the floor (clear of the chair when near it)
    glm::vec3 seatTop{0.0f, 0.49f, 0.0f};  // the middle of the seat's top
    glm::vec3 keyboardTop{0.0f, 0.8f, 0.55f};
    glm::vec3 keyboardAcross{1.0f, 0.0f, 0.0f};  // along the keys, toward the employee's left
    // The ankles' targets while walking (left, right) and the walk's phase.
    std::array<glm::vec3, 2> ankles{};
    float walkPhase = 0.0f;
};

// Scratch space a posing call reuses, so a frame allocates nothing.
struct PoseScratch {
    std::vector<df::JointTransform> solved;
};

// The pose of one animation state at its normalized time (1 per play of the clip). States the
// employee's graph does not have stand.
void PoseForState(std::string_view state, float normalizedTime, const PoseContext& context, df::Pose& out,
                  PoseScratch& scratch);

// How open the eyes are at game time `time` (1 open, near 0 shut): a quick blink every few seconds
// at moments the employee's own phase picks, so five colleagues never blink together and a replay
// of the same game blinks the same.
float EyeOpenness(double time, float ownPhase);

// Where the glass sits in the right hand's frame, and the rotation that stands it upright there.
glm::vec3 GlassInHand();
glm::quat GlassTurnInHand();

}  // namespace art

}  // namespace df::game
