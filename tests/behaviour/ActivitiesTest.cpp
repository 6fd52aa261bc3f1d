#include <gtest/gtest.h>

#include "behaviour/EmployeeMovementController.h"
#include "office/DispenserManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/navigation/NavigationAgent.h"
#include "support/Office.h"
#include "support/QueuedRandom.h"

using namespace df::game;

namespace {

// An office whose employees choose what the test queues up. Each hired employee draws the delay
// of its first choice (10 to 19 s) as it comes in; then each choice draws r (and s in the third
// office).
struct Activities : ::testing::Test {
    QueuedRandom* random = nullptr;
    Office o{WithQueuedRandom(random)};

    EmployeeMovementController& employee(int slot) {
        return *o.desk(slot).Employee->GetComponent<EmployeeMovementController>();
    }
    std::string anim(int slot) { return employee(slot).controller->CurrentStateName(); }
    float distanceTo(int slot, const df::SceneNode* spot) {
        glm::vec3 d = o.desk(slot).Employee->Position() - spot->Position();
        d.y = 0;
        return glm::length(d);
    }
    void Hire(int slot, const char* projects = "1,") {
        o.Own(slot, Office::kEquipped | Office::kHired);
        o.store().SetString(Keys::EmployeeProject(slot), projects);
    }
    // Runs until the employee sits again after an activity, or the time runs out.
    bool UntilSeatedAgain(int slot, double limit) {
        for (double t = 0; t < limit; t += 0.5) {
            o.Seconds(0.5);
            if (employee(slot).isSeated && !employee(slot).isPerformingTask) return true;
        }
        return false;
    }
};

}  // namespace

TEST_F(Activities, APlannerVisitStandsUpWalksReadsAndComesBackToWork) {
    Hire(0);
    random->next = {10, 0};  // first choice after 10 s: the planner
    o.Open(0);
    EmployeeMovementController& e = employee(0);
    o.Seconds(9.5);
    EXPECT_EQ(anim(0), "Typing");
    o.Seconds(1.0);  // the choice ran at 10 s: work stops at once
    EXPECT_TRUE(e.isPerformingTask);
    EXPECT_EQ(anim(0), "Sit_Idle");
    o.Seconds(1.0);  // and a second later the employee stands
    EXPECT_EQ(anim(0), "Idle Stand");
    o.Seconds(3.0);  // walking from 14 s
    EXPECT_EQ(e.MyState, CurrentState::Planner);
    EXPECT_EQ(anim(0), "Walking");
    bool reached = false;
    for (int i = 0; i < 40 && !reached; ++i) {
        o.Seconds(0.5);
        reached = anim(0) == "Idle Stand" && distanceTo(0, e.Planner) < 0.11f;
    }
    ASSERT_TRUE(reached);
    ASSERT_TRUE(UntilSeatedAgain(0, 60));
    EXPECT_LT(distanceTo(0, e.Chair), 1e-3f);
    o.Seconds(3.5);
    EXPECT_EQ(e.MyState, CurrentState::Typing);
    EXPECT_EQ(anim(0), "Typing");
    EXPECT_TRUE(e.IsInvoking("PerfromTask"));  // the next choice is on its way
}

TEST_F(Activities, TheDispenserServesOneEmployeeAtATime) {
    Hire(0);
    Hire(1);
    random->next = {10, 12, 1, 1};  // both choose a drink, the second two seconds later
    o.Open(0);
    EmployeeMovementController& first = employee(0);
    EmployeeMovementController& second = employee(1);
    o.Seconds(10.5);
    EXPECT_FALSE(DispenserManager::isAvailable);
    o.Seconds(2.0);
    EXPECT_FALSE(second.isPerformingTask);  // the dispenser was taken: nothing this time
    EXPECT_TRUE(second.IsInvoking("PerfromTask"));
    bool drinking = false;
    for (int i = 0; i < 60 && !drinking; ++i) {
        o.Seconds(0.25);
        drinking = first.Glass->ActiveSelf();
    }
    ASSERT_TRUE(drinking);
    o.Seconds(0.25);  // the glass comes out as the drinking begins
    EXPECT_EQ(anim(0), "Drinking");
    o.Seconds(7.25);
    EXPECT_TRUE(first.Glass->ActiveSelf());
    o.Seconds(1.0);
    EXPECT_FALSE(first.Glass->ActiveSelf());  // eight seconds with the glass
    EXPECT_FALSE(DispenserManager::isAvailable);
    o.Seconds(2.0);
    EXPECT_TRUE(DispenserManager::isAvailable);  // freed as the walk back starts
    EXPECT_EQ(first.MyState, CurrentState::SitIdle);
}

TEST_F(Activities, AnEmployeeLeavingMidDrinkFreesTheDispenser) {
    Hire(0);
    random->next = {10, 1};
    o.Open(0);
    o.Seconds(11.0);
    ASSERT_FALSE(DispenserManager::isAvailable);
    o.desk(0).Employee->SetActive(false);
    EXPECT_TRUE(DispenserManager::isAvailable);
    EXPECT_FALSE(employee(0).IsInvoking("PerfromTask"));
}

TEST_F(Activities, TheThirdOfficeMovesEmployeesToTheConferenceRoom) {
    Hire(0);
    random->next = {10, 2, 1};
    o.Open(2);
    EmployeeMovementController& e = employee(0);
    o.Seconds(10.5);
    EXPECT_EQ(e.Room, CurrentRoom::Conference);
    ASSERT_TRUE(UntilSeatedAgain(0, 60));
    EXPECT_LT(distanceTo(0, e.ConferenceChair), 1e-3f);
    o.Seconds(3.5);
    EXPECT_EQ(anim(0), "Talking");  // working in the conference room is talking
    EXPECT_EQ(e.MyState, CurrentState::Typing);
}

TEST_F(Activities, OutsideTheThirdOfficeARoomChangeIsNoChoice) {
    Hire(0);
    random->next = {10, 2};
    o.Open(1);
    o.Seconds(10.5);
    EXPECT_EQ(employee(0).Room, CurrentRoom::Development);
    EXPECT_FALSE(employee(0).isPerformingTask);
    EXPECT_TRUE(employee(0).IsInvoking("PerfromTask"));
}

TEST_F(Activities, KeyTwoSendsOnlyTheFirstEmployeeToTheDispenser) {
    Hire(0);
    Hire(1);
    random->next = {19, 19};
    o.Open(0);
    o.Seconds(4.0);
    o.world->Script().PressKey(df::Key::Alpha2);
    o.Frames(1);
    const int drinkers = employee(0).isPerformingTask + employee(1).isPerformingTask;
    EXPECT_EQ(drinkers, 1);
    EXPECT_FALSE(DispenserManager::isAvailable);
    o.Seconds(5.0);
    EXPECT_EQ(employee(0).MyState == CurrentState::Drinking,
              !(employee(1).MyState == CurrentState::Drinking));
}

TEST_F(Activities, KeyOneSendsEveryoneToThePlanner) {
    Hire(0);
    Hire(1, "");
    random->next = {19, 19};
    o.Open(0);
    o.Seconds(4.0);
    o.world->Script().PressKey(df::Key::Keypad1);  // the keypad's 1 is not the shortcut
    o.Frames(1);
    EXPECT_FALSE(employee(0).isPerformingTask || employee(1).isPerformingTask);
    o.world->Script().PressKey(df::Key::Alpha1);
    o.Frames(1);
    o.Seconds(4.5);
    EXPECT_EQ(employee(0).MyState, CurrentState::Planner);
    EXPECT_EQ(employee(1).MyState, CurrentState::Planner);
}

TEST_F(Activities, KeyOneDuringADrinkEndsTheDrinkAndFreesTheDispenser) {
    Hire(0);
    random->next = {10, 1};  // a drink at 10 s
    o.Open(0);
    EmployeeMovementController& e = employee(0);
    bool drinking = false;
    for (int i = 0; i < 60 * 30 && !drinking; ++i) {
        o.Frames(1);
        drinking = e.Glass->ActiveSelf();
    }
    ASSERT_TRUE(drinking);
    // The key comes while the pose is still blending into the drink, which is not yet the state.
    EXPECT_EQ(e.controller->NextStateName(), "Drinking");
    o.world->Script().PressKey(df::Key::Alpha1);
    o.Frames(1);
    EXPECT_FALSE(e.Glass->ActiveSelf());
    EXPECT_TRUE(DispenserManager::isAvailable);  // nobody is going to drink there now
    EXPECT_FALSE(e.IsInvoking("PerfromTask"));
    o.Seconds(4.5);
    EXPECT_EQ(e.MyState, CurrentState::Planner);
    EXPECT_EQ(anim(0), "Walking");
    // The abandoned drink does not come back: the planner visit ends at the desk, working, with
    // the next choice on its way.
    ASSERT_TRUE(UntilSeatedAgain(0, 60));
    EXPECT_LT(distanceTo(0, e.Chair), 1e-3f);
    o.Seconds(3.5);
    EXPECT_EQ(anim(0), "Typing");
    EXPECT_TRUE(e.IsInvoking("PerfromTask"));
    EXPECT_FALSE(e.Glass->ActiveSelf());
    EXPECT_TRUE(DispenserManager::isAvailable);
}

// With no time between choices, a choice that settles on nothing arms the next one at once: it
// comes in the next frame, one choice a frame, and the frame ends.
TEST_F(Activities, ChoicesWithNoTimeBetweenComeOneAFrame) {
    Hire(0);
    random->next = {10};
    random->next.insert(random->next.end(), 100, 2);  // a room change, which is no choice here
    o.Open(0);
    employee(0).TaskChangeTime = {0.0f, 0.0f};
    o.Seconds(10.5);
    const size_t left = random->next.size();
    ASSERT_GT(left, 10u);
    o.Frames(5);
    EXPECT_EQ(left - random->next.size(), 5u);
    EXPECT_FALSE(employee(0).isPerformingTask);
}
