#include "scenes/MonitorCode.h"

#include "platform/animation/AnimationController.h"
#include "platform/core/SceneNode.h"

void MonitorCode::LateUpdate() {
    const df::AnimationController* animation = employee && employee->ActiveInHierarchy()
                                                   ? employee->GetComponent<df::AnimationController>()
                                                   : nullptr;
    const bool typing = animation && animation->CurrentStateName() == "Typing";
    Node().render.material = typing ? "screen_code" : "screen";
}
