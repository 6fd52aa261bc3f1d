/*
 * Drives one employee's sitting, standing, walking and working through a whole simulated office.
 * Calls on the controller set MyState and the animation's parameters at once, while the animator's
 * current state and the chair follow over simulated time, so the tests let seconds pass before
 * reading them. While isPerformingTask is set, calls to start or stop typing are ignored.
 * Switching the employee's node off and on again stands for leaving and coming back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "behaviour/EmployeeMovementController.h"
#include "platform/animation/AnimationController.h"
#include "platform/navigation/NavigationAgent.h"
#include "state/Keys.h"
#include "support/Office.h"

using namespace df::game;

namespace {

// The employee of slot 0 of the first office, active from the office's start.
struct Movement : ::testing::Test {
    Office o;
    // The desk's ownership and its projects go into the store before the office opens, so the
    // employee is there from the start. An empty list means no work, and the employee just sits.
    void Open(const char* projects = "") {
        o.Own(0, Office::kEquipped | Office::kHired);
        o.store().SetString(Keys::EmployeeProject(0), projects);
        o.Open(0);
    }
    EmployeeMovementController& employee() {
        return *o.desk(0).Employee->GetComponent<EmployeeMovementController>();
    }
    df::AnimationController& animator() { return *employee().controller; }
    std::string state() { return animator().CurrentStateName(); }
    // The part that slides is the chair's first child: 0 is pulled back and 0.05 is pushed in.
    float chairZ() { return o.desk(0).Chair->Child(0)->LocalPosition().z; }
};

using Transition = bool (EmployeeMovementController::*)();

// Pairs a transition with its name, which the case table looks up and the failure trace prints.
struct Named {
    const char* name;
    Transition apply;
};

const Named kTransitions[] = {
    {"StandIdle_Sit", &EmployeeMovementController::StandIdle_Sit},
    {"SitIdle_TypingOrTalking", &EmployeeMovementController::SitIdle_TypingOrTalking},
    {"TypingOrTalking_SitIdle", &EmployeeMovementController::TypingOrTalking_SitIdle},
    {"SitIdle_StandIdle", &EmployeeMovementController::SitIdle_StandIdle},
    {"StandIdle_Drinking", &EmployeeMovementController::StandIdle_Drinking},
    {"Drinking_StandIdle", &EmployeeMovementController::Drinking_StandIdle},
    {"StandIdle_Walking", &EmployeeMovementController::StandIdle_Walking},
    {"Walking_StandIdle", &EmployeeMovementController::Walking_StandIdle},
};

// Every parameter of the animation, to see that a refused transition changed nothing.
std::vector<bool> Parameters(const df::AnimationController& a) {
    // The order is fixed, five bools and then three triggers, so two snapshots can be compared
    // directly.
    std::vector<bool> values;
    for (const char* b : {"Stand_Idle", "Sit_Idle", "Typing", "Talking", "Walking"})
        values.push_back(a.GetBool(b));
    for (const char* t : {"Stand_Sit", "Sit_Stand", "Drinking"}) values.push_back(a.IsTriggerSet(t));
    return values;
}

}  // namespace

TEST_F(Movement, AnEmployeeSitsDownAtItsDeskWhenItArrives) {
    Open();
    EmployeeMovementController& e = employee();
    EXPECT_EQ(e.LastChair, o.desk(0).Chair);
    EXPECT_EQ(e.agent, o.desk(0).Employee->GetComponent<df::NavigationAgent>());
    EXPECT_FALSE(e.isPerformingTask);
    EXPECT_EQ(e.MyState, CurrentState::SitIdle);
    o.Seconds(0.5);
    EXPECT_EQ(state(), "Sit_Idle");
    // The desk pose is taken at the first start, the frame after the employee became active.
    EXPECT_TRUE(e.SetInitialTransform);
    EXPECT_EQ(e.InitialStatePosition, o.desk(0).Employee->LocalPosition());
    // The chair is pushed in during the second after the sit-down.
    o.Seconds(0.4);
    // At 0.9 s the chair has not moved yet; by 2.1 s it is fully in.
    EXPECT_FLOAT_EQ(chairZ(), 0.0f);
    o.Seconds(1.2);
    EXPECT_NEAR(chairZ(), 0.05f, 1e-6f);
    EXPECT_TRUE(e.isfront);
    // Sitting down on arrival does not set isSeated, even though the animation is sitting.
    EXPECT_FALSE(e.isSeated);
}

TEST_F(Movement, WithAProjectItStartsTypingThreeSecondsLaterAndIsBusyUntilThen) {
    Open("3,");
    EmployeeMovementController& e = employee();
    // Just short of the three seconds the employee is still busy, so the stop and start calls
    // below must change nothing.
    o.Seconds(2.9);
    EXPECT_TRUE(e.isPerformingTask);
    e.StopTypingAnimation();
    e.StartTypingAnimation();
    EXPECT_EQ(e.MyState, CurrentState::SitIdle);
    EXPECT_EQ(state(), "Sit_Idle");
    o.Seconds(0.2);
    EXPECT_FALSE(e.isPerformingTask);
    EXPECT_EQ(e.MyState, CurrentState::Typing);
    // MyState is already Typing, but the animator needs time to blend into the pose.
    o.Seconds(0.5);
    EXPECT_EQ(state(), "Typing");
    e.StopTypingAnimation();
    EXPECT_EQ(e.MyState, CurrentState::SitIdle);
    o.Seconds(0.5);
    EXPECT_EQ(state(), "Sit_Idle");
}

// Each transition acts only from its state; a refused one changes no parameter.
TEST(MovementTransitions, ApplyOnlyFromTheirState) {
    struct Case {
        const char* from;
        std::vector<const char*> applied;
    };
    // TypingOrTalking_SitIdle stands in all three lists: it reports success even when the employee
    // is neither typing nor talking. Drinking_StandIdle stands in none, as no case starts from
    // drinking.
    const Case cases[] = {
        {"Sit_Idle", {"SitIdle_TypingOrTalking", "TypingOrTalking_SitIdle", "SitIdle_StandIdle"}},
        {"Idle Stand",
         {"StandIdle_Sit", "TypingOrTalking_SitIdle", "StandIdle_Drinking", "StandIdle_Walking"}},
        {"Walking", {"TypingOrTalking_SitIdle", "Walking_StandIdle"}},
    };
    for (const Case& c : cases) {
        for (const Named& t : kTransitions) {
            SCOPED_TRACE(std::string(t.name) + " from " + c.from);
            // A fresh office for each pair, 3 states by 8 transitions, because an applied
            // transition would change the starting state of the next.
            Office o;
            o.Own(0, Office::kEquipped | Office::kHired);
            o.Open(0);
            auto& e = *o.desk(0).Employee->GetComponent<EmployeeMovementController>();
            // Long enough for the employee to sit and the chair to be pushed in.
            o.Seconds(2.5);
            // The two steps build on each other: walking can only be reached from standing, so the
            // Walking case runs both.
            if (std::string(c.from) != "Sit_Idle") {
                ASSERT_TRUE(e.SitIdle_StandIdle());
                o.Seconds(0.5);
            }
            if (std::string(c.from) == "Walking") {
                ASSERT_TRUE(e.StandIdle_Walking());
                o.Seconds(0.5);
            }
            ASSERT_EQ(e.controller->CurrentStateName(), c.from);
            const std::vector<bool> before = Parameters(*e.controller);
            const bool expected =
                std::find(c.applied.begin(), c.applied.end(), std::string(t.name)) != c.applied.end();
            EXPECT_EQ((e.*t.apply)(), expected);
            if (!expected) {
                EXPECT_EQ(Parameters(*e.controller), before);
            }
        }
    }
}

TEST_F(Movement, WorkInTheConferenceRoomIsTalking) {
    Open();
    o.Seconds(0.5);
    EmployeeMovementController& e = employee();
    // The room must be set before the typing starts, since that call picks between the Talking and
    // Typing parameters.
    e.Room = CurrentRoom::Conference;
    e.StartTypingAnimation();
    EXPECT_EQ(e.MyState, CurrentState::Typing);
    EXPECT_TRUE(animator().GetBool("Talking"));
    EXPECT_FALSE(animator().GetBool("Typing"));
    o.Seconds(0.5);
    EXPECT_EQ(state(), "Talking");
}

TEST_F(Movement, StandingUpPullsTheChairBackOnlyIfItWasPushed) {
    Open();
    o.Seconds(2.5);
    EmployeeMovementController& e = employee();
    // Set by hand, as arriving leaves it false, to show that standing up clears it.
    e.isSeated = true;
    ASSERT_TRUE(e.SitIdle_StandIdle());
    EXPECT_FALSE(e.isSeated);
    o.Seconds(2.1);
    EXPECT_NEAR(chairZ(), 0.0f, 1e-6f);
    EXPECT_FALSE(e.isfront);
    ASSERT_TRUE(e.StandIdle_Sit());
    o.Seconds(2.5);
    // The chair is in at 0.05, but the flag now says it was never pushed. Standing up goes by the
    // flag, so the chair stays where it is.
    e.isfront = false;
    ASSERT_TRUE(e.SitIdle_StandIdle());
    o.Seconds(2.1);
    EXPECT_NEAR(chairZ(), 0.05f, 1e-6f);
}

TEST_F(Movement, LeavingPutsTheEmployeeBackInItsDeskPoseAndComingBackSitsItDown) {
    Open();
    o.Seconds(2.5);
    df::SceneNode& node = *o.desk(0).Employee;
    const glm::vec3 pose = node.LocalPosition();
    const glm::vec3 angles = node.LocalEulerAngles();
    // Moves and turns the employee away from the desk, as if it left in the middle of a walk.
    node.SetLocalPosition({-3.0f, 0.0f, 2.5f});
    node.SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
    // The desk pose is back as soon as the node is switched off, with no frame in between.
    node.SetActive(false);
    EXPECT_EQ(node.LocalPosition(), pose);
    EXPECT_NEAR(node.LocalEulerAngles().y, angles.y, 1e-3f);
    node.SetActive(true);
    // The animator starts over from standing, which is what lets the sit-down happen again.
    EXPECT_EQ(state(), "Idle Stand");
    o.Seconds(0.5);
    EXPECT_EQ(state(), "Sit_Idle");
    EXPECT_FALSE(employee().isPerformingTask);
}

// An employee that comes back in another state than standing stays as it is, and busy.
TEST_F(Movement, ASitDownThatCannotHappenLeavesTheEmployeeBusy) {
    Open("3,");
    o.Seconds(3.5);
    // The animator now keeps Typing while the node is off. On return StandIdle_Sit finds no
    // standing employee and is refused, so the step that ends the busy time never comes.
    animator().keepStateOnDisable = true;
    df::SceneNode& node = *o.desk(0).Employee;
    node.SetActive(false);
    node.SetActive(true);
    EmployeeMovementController& e = employee();
    EXPECT_TRUE(e.isPerformingTask);
    // Ignored because the employee is busy, so MyState stays Typing.
    e.StopTypingAnimation();
    EXPECT_EQ(e.MyState, CurrentState::Typing);
    // Well past the three seconds after which a normal arrival stops being busy.
    o.Seconds(5);
    EXPECT_TRUE(e.isPerformingTask);
    EXPECT_EQ(state(), "Typing");
}
