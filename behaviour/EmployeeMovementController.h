#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace df {
class SceneNode;
class NavigationAgent;
class AnimationController;
}  // namespace df

namespace df::game {

enum class CurrentState : int32_t { SitIdle = 0, Typing = 1, Planner = 2, Drinking = 3, Conference = 4 };
enum class CurrentRoom : int32_t { Development = 0, Conference = 1 };

const char* ToString(CurrentState state);
const char* ToString(CurrentRoom room);

// Drives one employee character: its animation transitions, and what it does next.
class EmployeeMovementController : public df::Behaviour {
public:
    df::SceneNode* Planner = nullptr;
    df::SceneNode* Dispenser = nullptr;
    df::SceneNode* Chair = nullptr;
    df::SceneNode* ConferenceChair = nullptr;
    df::SceneNode* ConferencePlanner = nullptr;
    df::SceneNode* Conf_Chair = nullptr;
    df::SceneNode* Dev_Chair = nullptr;
    df::SceneNode* LastChair = nullptr;
    df::NavigationAgent* agent = nullptr;
    df::AnimationController* controller = nullptr;
    CurrentState MyState = CurrentState::SitIdle;
    glm::vec3 InitialStatePosition{0.0f};
    glm::vec3 InitialStateRotation{0.0f};
    int32_t Employee_id = 0;
    bool isPerformingTask = false;
    df::SceneNode* Glass = nullptr;
    bool SetInitialTransform = false;
    CurrentRoom Room = CurrentRoom::Development;
    glm::vec2 TaskChangeTime{10.0f, 20.0f};
    bool lockBlock = false;
    bool isSeated = false;
    bool isfront = false;

    // The eight animation transitions: true when applied, false when layer 0 was not in the
    // required state (then nothing changed).
    bool StandIdle_Sit();
    bool SitIdle_TypingOrTalking();
    bool TypingOrTalking_SitIdle();
    bool SitIdle_StandIdle();
    bool StandIdle_Drinking();
    bool Drinking_StandIdle();
    bool StandIdle_Walking();
    bool Walking_StandIdle();

    void StartTypingAnimation();
    void StopTypingAnimation();
    // Chooses and starts what the employee does next; runs as a delayed call of this name.
    void PerfromTask();

    EmployeeMovementController();
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

private:
    bool InState(const char* name) const;
    void RotateTowards(df::SceneNode* target);
    bool HasProject() const;
    void ScheduleNextTask();
    void TakeDispenser();
    // Makes way for a new activity: the one under way (if any) stops where it is, and the pending
    // choice is dropped, since the new activity schedules the next one when it ends.
    void BeginActivity();
    // True once a newer activity has begun than the one that started the caller's chain.
    bool Superseded(uint32_t activity) const { return activity != activity_; }
    void WalkTo(const df::SceneNode* target);
    void Arrive();
    void Nudge();

    // The routines of the employee's activities (EmployeeRoutines.cpp).
    df::Routine GoToIdle();
    df::Routine GoToPlanner();
    df::Routine ReadPlanner();
    df::Routine GoTowardSeat();
    df::Routine SitOnSeat();
    df::Routine GoToDrink();
    df::Routine DrinkWater();
    df::Routine MoveTowardConferenceSeat();
    df::Routine MoveTowardDevelopmentSeat();
    df::Routine MoveTowardsFront(df::SceneNode* target);
    df::Routine MoveTowardsBack(df::SceneNode* target);
    df::Routine StandUpAndWalk(df::SceneNode* turnTo, std::function<const df::SceneNode*()> destination,
                               CurrentState arriving);

    // A walk has begun whose arrival has not been handled yet.
    bool walkPending_ = false;
    // Counts the activities begun; each routine of an activity's chain carries the count it began
    // with and stops at its next step once another activity has taken over.
    uint32_t activity_ = 0;
    // This employee holds the water dispenser.
    bool holdsDispenser_ = false;
};

}  // namespace df::game
