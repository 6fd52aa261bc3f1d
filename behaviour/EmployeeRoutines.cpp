// The timed sequences of an employee's activities: stop working, stand up, walk, read the board,
// drink, walk back, sit down and start working again. A routine that starts a walk ends with it;
// the controller's late step notices the arrival and starts what comes next.
#include <functional>

#include "behaviour/EmployeeMovementController.h"
#include "office/DispenserManager.h"
#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"

namespace df::game {

namespace {
constexpr float kChairTravel = 0.05f;
constexpr float kChairSeconds = 1.0f;
}  // namespace

df::Routine EmployeeMovementController::GoToIdle() {
    const uint32_t mine = activity_;
    isPerformingTask = true;
    if (!StandIdle_Sit()) co_return;
    MyState = CurrentState::SitIdle;
    if (HasProject()) {
        co_await df::WaitSeconds(3);
        if (Superseded(mine)) co_return;
        MyState = CurrentState::Typing;
        SitIdle_TypingOrTalking();
    }
    isPerformingTask = false;
}

df::Routine EmployeeMovementController::GoToPlanner() {
    return StandUpAndWalk(
        Planner, [this] { return Room == CurrentRoom::Conference ? ConferencePlanner : Planner; },
        CurrentState::Planner);
}

df::Routine EmployeeMovementController::ReadPlanner() {
    const uint32_t mine = activity_;
    co_await df::WaitSeconds(5);
    if (Superseded(mine)) co_return;
    StartRoutine(GoTowardSeat());
}

df::Routine EmployeeMovementController::GoTowardSeat() {
    const uint32_t mine = activity_;
    co_await df::WaitNextFrame();
    if (Superseded(mine)) co_return;
    const bool conference = Room == CurrentRoom::Conference;
    MyState = conference ? CurrentState::Conference : CurrentState::SitIdle;
    WalkTo(conference ? ConferenceChair : Chair);
    StandIdle_Walking();
}

df::Routine EmployeeMovementController::SitOnSeat() {
    const uint32_t mine = activity_;
    co_await df::WaitSeconds(2);
    if (Superseded(mine)) co_return;
    isSeated = true;
    RotateTowards(Room == CurrentRoom::Conference ? ConferenceChair : Chair);
    StandIdle_Sit();
    if (HasProject()) {
        co_await df::WaitSeconds(3);
        if (Superseded(mine)) co_return;
        MyState = CurrentState::Typing;
        SitIdle_TypingOrTalking();
    }
    isPerformingTask = false;
    ScheduleNextTask();
}

// The turn before the walk is to the development room's board, as for the planner.
df::Routine EmployeeMovementController::GoToDrink() {
    return StandUpAndWalk(
        Planner, [this] { return Dispenser; }, CurrentState::Drinking);
}

df::Routine EmployeeMovementController::DrinkWater() {
    const uint32_t mine = activity_;
    co_await df::WaitSeconds(1);
    if (Superseded(mine)) co_return;
    StandIdle_Drinking();
    if (Glass) Glass->SetActive(true);
    co_await df::WaitSeconds(8);
    if (Superseded(mine)) co_return;
    Drinking_StandIdle();
    if (Glass) Glass->SetActive(false);
    co_await df::WaitSeconds(2);
    if (Superseded(mine)) co_return;
    StartRoutine(GoTowardSeat());
    holdsDispenser_ = false;
    DispenserManager::FreeDispenser();
}

// Every activity starts alike: stop working, stand up a second later, and three seconds after
// that turn (when there is somewhere to face) and walk off. The destination is looked up as the
// walk begins, so it follows the room the employee works in by then.
df::Routine EmployeeMovementController::StandUpAndWalk(df::SceneNode* turnTo,
                                                       std::function<const df::SceneNode*()> destination,
                                                       CurrentState arriving) {
    const uint32_t mine = activity_;
    isPerformingTask = true;
    TypingOrTalking_SitIdle();
    co_await df::WaitSeconds(1);
    if (Superseded(mine)) co_return;
    SitIdle_StandIdle();
    co_await df::WaitSeconds(3);
    if (Superseded(mine)) co_return;
    if (turnTo) RotateTowards(turnTo);
    WalkTo(destination());
    StandIdle_Walking();
    MyState = arriving;
}

df::Routine EmployeeMovementController::MoveTowardConferenceSeat() {
    return StandUpAndWalk(
        nullptr, [this] { return ConferenceChair; }, CurrentState::Conference);
}

df::Routine EmployeeMovementController::MoveTowardDevelopmentSeat() {
    return StandUpAndWalk(
        nullptr, [this] { return Chair; }, CurrentState::SitIdle);
}

df::Routine EmployeeMovementController::MoveTowardsFront(df::SceneNode* target) {
    isfront = true;
    co_await df::WaitSeconds(1);
    if (df::SceneNode* body = target ? target->Child(0) : nullptr)
        GetWorld().GetTweens().MoveLocalZ(*body, body->LocalPosition().z + kChairTravel, kChairSeconds);
}

df::Routine EmployeeMovementController::MoveTowardsBack(df::SceneNode* target) {
    co_await df::WaitSeconds(1);
    if (isfront) {
        if (df::SceneNode* body = target ? target->Child(0) : nullptr)
            GetWorld().GetTweens().MoveLocalZ(*body, body->LocalPosition().z - kChairTravel, kChairSeconds);
        isfront = false;
    }
}

}  // namespace df::game
