#include "behaviour/EmployeeMovementController.h"

#include "office/DispenserManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Process.h"
#include "platform/core/Random.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Input.h"
#include "state/PrefsManager.h"

namespace df::game {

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
constexpr float kTurnSeconds = 1.0f;
constexpr float kArrivalDistance = 0.1f;
constexpr float kLookAhead = 2.0f;
constexpr int kAllButLayer8 = -257;
constexpr float kNudge = 0.001f;
}  // namespace

EmployeeMovementController::EmployeeMovementController() {
    DefineOperation("PerfromTask", [this] { PerfromTask(); });
}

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
    ++activity_;
    StartRoutine(GoToIdle());
    Invoke("PerfromTask", df::Process::Current().Rng().RangeInclusive(10, 19));
}

void EmployeeMovementController::OnDisable() {
    CancelInvoke();
    // Its routines end here, the drink included: a dispenser it held would otherwise stay taken
    // for every other employee until the office is opened again.
    if (holdsDispenser_) {
        holdsDispenser_ = false;
        DispenserManager::FreeDispenser();
    }
    walkPending_ = false;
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

// ---- choosing what to do next -------------------------------------------------------------------

void EmployeeMovementController::PerfromTask() {
    if (!Node().ActiveInHierarchy()) return;
    df::Random& rng = df::Process::Current().Rng();
    const int r = rng.Range(0, 3);
    if (r == 0) {
        BeginActivity();
        StartRoutine(GoToPlanner());
        return;
    }
    if (r == 1 && DispenserManager::isAvailable && Room == CurrentRoom::Development) {
        BeginActivity();
        TakeDispenser();
        StartRoutine(GoToDrink());
        return;
    }
    if (r == 2 && PrefsManager::Level == 2) {
        const int s = rng.Range(0, 2);
        if (s == 1 && Room == CurrentRoom::Development) {
            BeginActivity();
            Room = CurrentRoom::Conference;
            StartRoutine(MoveTowardConferenceSeat());
            return;
        }
        if (s == 0 && Room == CurrentRoom::Conference) {
            BeginActivity();
            Room = CurrentRoom::Development;
            StartRoutine(MoveTowardDevelopmentSeat());
            return;
        }
    }
    ScheduleNextTask();
}

void EmployeeMovementController::ScheduleNextTask() {
    Invoke("PerfromTask", df::Process::Current().Rng().Value(TaskChangeTime.x, TaskChangeTime.y));
}

void EmployeeMovementController::TakeDispenser() {
    DispenserManager::UseDispenser();
    holdsDispenser_ = true;
}

// The keys can send an employee off while it is busy with something else, or while its regular
// choice is pending. Two chains at once would fight over the agent and the animation (an employee
// left walking on the spot, or typing at the board), so the old one gives way: it stops where it
// is, standing, and the new activity carries on from there and ends, as every activity does, by
// sitting down and scheduling the next choice.
void EmployeeMovementController::BeginActivity() {
    ++activity_;
    CancelInvoke("PerfromTask");
    walkPending_ = false;
    if (agent && agent->HasPath()) agent->Stop();
    Walking_StandIdle();
    // A drink that has only just begun is still on its way into the drinking state, which would
    // then hold the employee there for good: it is told to come back to standing all the same.
    if (!Drinking_StandIdle() && Glass && Glass->ActiveSelf() && controller)
        controller->SetBool("Stand_Idle", true);
    if (Glass) Glass->SetActive(false);
    if (holdsDispenser_) {
        holdsDispenser_ = false;
        DispenserManager::FreeDispenser();
    }
}

// ---- every frame, after the routines ------------------------------------------------------------

void EmployeeMovementController::LateUpdate() {
    const df::Input& input = GetWorld().GetInput();
    if (input.GetKeyDown(df::Key::Alpha1)) {
        BeginActivity();
        StartRoutine(GoToPlanner());
    }
    if (input.GetKeyDown(df::Key::Alpha2) && DispenserManager::isAvailable) {
        BeginActivity();
        TakeDispenser();
        StartRoutine(GoToDrink());
    }
    if (isSeated || !agent) return;
    const float d = agent->RemainingDistance();
    if (d == 0.0f) {
        lockBlock = false;
        // A walk too short to be seen inside the arrival band has arrived all the same; without
        // its arrival the employee would never sit down or choose again.
        if (walkPending_ && MyState != CurrentState::Typing) Arrive();
        return;
    }
    if (MyState != CurrentState::Typing && d <= kArrivalDistance && !lockBlock) {
        lockBlock = true;
        Arrive();
    }
    Nudge();
}

void EmployeeMovementController::Arrive() {
    walkPending_ = false;
    // A walk short enough to end before the walking animation has even begun (one that starts
    // where an interrupted walk stopped, say) must not leave the animation walking on the spot.
    if (!Walking_StandIdle() && controller && controller->GetBool("Walking")) {
        controller->SetBool("Stand_Idle", true);
        controller->SetBool("Walking", false);
    }
    switch (MyState) {
        case CurrentState::Conference:
            LastChair = Conf_Chair;
            RotateTowards(ConferenceChair);
            StartRoutine(SitOnSeat());
            break;
        case CurrentState::Planner:
            RotateTowards(Room == CurrentRoom::Conference ? ConferencePlanner : Planner);
            StartRoutine(ReadPlanner());
            break;
        case CurrentState::Drinking:
            RotateTowards(Dispenser);
            StartRoutine(DrinkWater());
            break;
        case CurrentState::SitIdle:
            LastChair = Dev_Chair;
            RotateTowards(Chair);
            StartRoutine(SitOnSeat());
            break;
        case CurrentState::Typing:
            break;
    }
}

// Two employees walking into each other: the one behind steps aside a hair, so they slide past.
void EmployeeMovementController::Nudge() {
    const df::SceneNode& me = Node();
    const df::Ray ray{me.Position(), glm::normalize(me.Forward())};
    const auto hit = GetWorld().Raycast(ray, kLookAhead, kAllButLayer8);
    if (!hit || !hit->node->GetComponent<df::NavigationAgent>() || hit->node->Name() == me.Name()) return;
    glm::vec3 next = agent->NextPosition();
    next.z += kNudge;
    agent->SetNextPosition(next);
}

void EmployeeMovementController::WalkTo(const df::SceneNode* target) {
    if (!agent || !target) return;
    agent->SetDestination(target->Position());
    walkPending_ = true;
    // A walker is not seated, even when its stand-up was refused: the arrival is only looked for
    // while the employee is not seated, and without it the employee would walk on the spot for good.
    isSeated = false;
}

}  // namespace df::game
