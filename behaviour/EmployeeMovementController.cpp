#include "behaviour/EmployeeMovementController.h"

#include "platform/AnimationController.h"
#include "platform/NavigationAgent.h"
#include "platform/SceneNode.h"
#include "platform/World.h"
#include "state/PrefsManager.h"

const char* ToString(CurrentState state) {
    switch (state) {
        case CurrentState::SitIdle:
            return "SitIdle";
        case CurrentState::Typing:
            return "Typing";
        case CurrentState::Planner:
            return "Planner";
        case CurrentState::Drinking:
            return "Drinking";
        case CurrentState::Conference:
            return "Conference";
    }
    return "?";
}

const char* ToString(CurrentRoom room) {
    return room == CurrentRoom::Conference ? "Conference" : "Development";
}

namespace {
constexpr float kChairTravel = 0.05f;
constexpr float kTurnSeconds = 1.0f;
}  // namespace

bool EmployeeMovementController::InState(const char* name) const {
    return controller && controller->CurrentStateName() == name;
}

bool EmployeeMovementController::HasProject() const {
    return !PrefsManager::GetEmployeeProject(Employee_id).empty();
}

// ---- the eight transitions ------------------------------------------------------------------------

bool EmployeeMovementController::StandIdle_Sit() {
    if (!InState("Idle Stand")) return false;
    controller->SetBool("Stand_Idle", false);
    controller->SetTrigger("Stand_Sit");
    controller->SetBool("Sit_Idle", true);
    StartRoutine(MoveTowardsFront(LastChair));
    return true;
}

bool EmployeeMovementController::SitIdle_TypingOrTalking() {
    if (!InState("Sit_Idle")) return false;
    controller->SetBool(Room == CurrentRoom::Conference ? "Talking" : "Typing", true);
    controller->SetBool("Sit_Idle", false);
    return true;
}

bool EmployeeMovementController::TypingOrTalking_SitIdle() {
    if (controller) {
        controller->SetBool("Talking", false);
        controller->SetBool("Typing", false);
        controller->SetBool("Sit_Idle", true);
    }
    return true;
}

bool EmployeeMovementController::SitIdle_StandIdle() {
    if (!InState("Sit_Idle")) return false;
    controller->SetTrigger("Sit_Stand");
    controller->SetBool("Sit_Idle", false);
    controller->SetBool("Stand_Idle", true);
    isSeated = false;
    StartRoutine(MoveTowardsBack(LastChair));
    return true;
}

bool EmployeeMovementController::StandIdle_Drinking() {
    if (!InState("Idle Stand")) return false;
    controller->SetTrigger("Drinking");
    controller->SetBool("Stand_Idle", false);
    return true;
}

bool EmployeeMovementController::Drinking_StandIdle() {
    if (!InState("Drinking")) return false;
    controller->SetBool("Stand_Idle", true);
    return true;
}

bool EmployeeMovementController::StandIdle_Walking() {
    if (!InState("Idle Stand")) return false;
    controller->SetBool("Stand_Idle", false);
    controller->SetBool("Walking", true);
    return true;
}

bool EmployeeMovementController::Walking_StandIdle() {
    if (!InState("Walking")) return false;
    controller->SetBool("Stand_Idle", true);
    controller->SetBool("Walking", false);
    return true;
}

// ---- working ------------------------------------------------------------------------------------

void EmployeeMovementController::StartTypingAnimation() {
    if (isPerformingTask) return;
    MyState = CurrentState::Typing;
    SitIdle_TypingOrTalking();
}

void EmployeeMovementController::StopTypingAnimation() {
    if (isPerformingTask) return;
    MyState = CurrentState::SitIdle;
    TypingOrTalking_SitIdle();
}

// ---- activation ---------------------------------------------------------------------------------

void EmployeeMovementController::OnEnable() {
    LastChair = Dev_Chair;
    agent = Node().GetComponent<df::NavigationAgent>();
    if (agent) {
        // The recorded pose is local and only exists from the first start on; before that the
        // employee stays where the scene put it (it sits down in place right after).
        glm::vec3 home = Node().Position();
        if (SetInitialTransform) {
            const df::SceneNode* parent = Node().Parent();
            home = parent ? glm::vec3(parent->LocalToWorld() * glm::vec4(InitialStatePosition, 1.0f))
                          : InitialStatePosition;
        }
        agent->SetDestination(home);
    }
    controller = Node().GetComponent<df::AnimationController>();
    RotateTowards(Chair);
    StartRoutine(GoToIdle());
}

void EmployeeMovementController::OnDisable() {
    CancelInvoke();
    if (SetInitialTransform) {
        Node().SetLocalPosition(InitialStatePosition);
        Node().SetLocalEulerAngles(InitialStateRotation);
    }
}

void EmployeeMovementController::Start() {
    if (SetInitialTransform) return;
    InitialStatePosition = Node().LocalPosition();
    InitialStateRotation = Node().LocalEulerAngles();
    SetInitialTransform = true;
}

void EmployeeMovementController::RotateTowards(df::SceneNode* target) {
    if (!target) return;
    GetWorld().GetTweens().Rotate(Node(), target->LocalEulerAngles(), kTurnSeconds);
}

// ---- routines -----------------------------------------------------------------------------------

df::Routine EmployeeMovementController::GoToIdle() {
    isPerformingTask = true;
    if (!StandIdle_Sit()) co_return;
    MyState = CurrentState::SitIdle;
    if (HasProject()) {
        co_await df::WaitSeconds(3);
        MyState = CurrentState::Typing;
        SitIdle_TypingOrTalking();
    }
    isPerformingTask = false;
}

df::Routine EmployeeMovementController::MoveTowardsFront(df::SceneNode* target) {
    isfront = true;
    co_await df::WaitSeconds(1);
    if (df::SceneNode* body = target ? target->Child(0) : nullptr)
        GetWorld().GetTweens().MoveLocalZ(*body, body->LocalPosition().z + kChairTravel, 1.0f);
}

df::Routine EmployeeMovementController::MoveTowardsBack(df::SceneNode* target) {
    co_await df::WaitSeconds(1);
    if (isfront) {
        if (df::SceneNode* body = target ? target->Child(0) : nullptr)
            GetWorld().GetTweens().MoveLocalZ(*body, body->LocalPosition().z - kChairTravel, 1.0f);
        isfront = false;
    }
}
