#include "scenes/MonitorCode.h"

#include <algorithm>

#include "behaviour/EmployeeMovementController.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"

namespace df::game {

void MonitorCode::Start() {
    lit_ = Node().render.color;
}

void MonitorCode::LateUpdate() {
    const bool present = employee && employee->ActiveInHierarchy();
    const auto* movement = present ? employee->GetComponent<EmployeeMovementController>() : nullptr;
    // At the desk is in the seat: the behaviour's own seated flag is only set once an activity has
    // ended, not for the employee who starts the day there.
    bool atDesk = false;
    if (movement && movement->Chair && movement->Room == CurrentRoom::Development) {
        glm::vec3 away = employee->Position() - movement->Chair->Position();
        away.y = 0.0f;
        atDesk = glm::length(away) < kSeatReach;
    }
    const auto* animation = atDesk ? employee->GetComponent<df::AnimationController>() : nullptr;
    const bool typing = animation && animation->IsInState(typing_);
    Node().render.material = typing ? "screen_code" : "screen";

    const float wanted = atDesk ? 1.0f : kStandby;
    if (glow_ < 0.0f) {
        glow_ = wanted;
    } else {
        const float step = GetWorld().Time().deltaTime / kFadeSeconds;
        glow_ = wanted > glow_ ? std::min(wanted, glow_ + step) : std::max(wanted, glow_ - step);
    }
    Node().render.color = glm::vec4(glm::vec3(lit_) * glow_, lit_.a);
}

}  // namespace df::game
