/*
 * Plays the employee detail panel in a simulated office and checks what its controls do to the
 * stored keys, the money, the notice and the sounds. The fixture fills the store first, then
 * OpenAtDesk opens the office and clicks desk 1, which brings up the panel. A test that needs
 * other starting values writes them before that call. Controls are pressed through the UI by node,
 * so a press takes the same route as a player's click.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "behaviour/EmployeeMovementController.h"
#include "platform/animation/AnimationController.h"
#include "platform/ui/Ui.h"
#include "staff/EmployeeDetails.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"
#include "support/Office.h"

using namespace df::game;

namespace {

// Slot 1 of the top-level office with an employee at motivation 0.8, skill 0.6, salary 60, and
// the current projects 3 and 5.
struct Details : ::testing::Test {
    Office o;
    void SetUp() override {
        o.Own(1, Office::kEquipped | Office::kHired);
        o.store().SetString(Keys::ProjectIds, "3,5,");
        // The last project number handed out, kept in step with the largest id in the list above.
        o.store().SetInt(Keys::ProjectNumber, 5);
    }
    void OpenAtDesk() {
        o.Open(1);
        o.ClickDesk(1);
        ASSERT_TRUE(o.Shown("EmployeeDetailPanel"));
        // Drops the sounds made on the way to the panel, so a later sounds() holds only what the
        // test's own presses caused.
        o.sounds();
    }
    df::SceneNode* Content() { return o.ui().EmployeeDetailPanel->FindDescendant("ProjectsContent"); }
    // Rows are reached by position: the row's first child is its body, whose child 0 is the assign
    // control and child 1 the project name.
    df::SceneNode* Assign(int row) { return Content()->Child(static_cast<size_t>(row))->Child(0)->Child(0); }
    std::string RowName(int row) {
        return Content()->Child(static_cast<size_t>(row))->Child(0)->Child(1)->GetComponent<df::Text>()->text;
    }
    // An open panel keeps what it showed when it was opened. Closing it and clicking the desk
    // again fills it from the store, which tells stored results from mere changes on screen.
    void Reopen() {
        ASSERT_TRUE(o.Click("HideEmployeeDetailsPanel"));
        o.ClickDesk(1);
    }
    float Bar(const char* name) { return o.Find(name)->GetComponent<df::Image>()->fillAmount; }
    // Takes the employee's animation from standing to a state, as its routines would.
    // An employee sits down when it comes in; from there it can stand up and walk off.
    void Pose(const std::string& state) {
        // Simulated time must pass after each trigger before the controller reports the new state.
        // Walking is only reached here by way of standing, so the two triggers keep this order
        // with a wait after each.
        EmployeeMovementController& m = movement();
        o.Seconds(0.5);
        if (state == "Walking") {
            m.SitIdle_StandIdle();
            o.Seconds(0.5);
            m.StandIdle_Walking();
            o.Seconds(0.5);
        }
        ASSERT_EQ(m.controller->CurrentStateName(), state);
    }
    EmployeeMovementController& movement() {
        return *o.desk(1).Employee->GetComponent<EmployeeMovementController>();
    }
};

// Reads the leading digits and stops at the first other character. Text without leading digits
// leaves the -1, so the "$ " prefix has to be cut off first.
int Number(const std::string& text) {
    int value = -1;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

TEST_F(Details, ShowsTheSelectedEmployeeAndAnAssignControlPerProjectNotYetTaken) {
    OpenAtDesk();
    EXPECT_EQ(o.Text("EmployeeName"), o.employee(1).EmployeeName);
    EXPECT_EQ(o.Text("Salary"), "$ 60");
    EXPECT_FLOAT_EQ(Bar("Motivation"), 0.8f);
    EXPECT_FLOAT_EQ(Bar("Skills"), 0.6f);
    EXPECT_EQ(o.Find("Pic")->GetComponent<df::Image>()->sprite, "EmployeePic1");
    EXPECT_EQ(Content()->Child(0)->Name(), "3");
    EXPECT_EQ(RowName(0), "Angry Fans 3");
    EXPECT_EQ(RowName(1), "Angry Fans 5");
    EXPECT_TRUE(Assign(0)->ActiveInHierarchy());
    EXPECT_TRUE(Assign(1)->ActiveInHierarchy());
    // Two current projects fill rows 0 and 1; the next row stays switched off.
    EXPECT_FALSE(Content()->Child(2)->ActiveSelf());

    ASSERT_TRUE(o.Click(Assign(1)));
    EXPECT_EQ(o.store().GetString(Keys::EmployeeProject(1), ""), "5,");
    EXPECT_FALSE(Assign(1)->ActiveInHierarchy());
    EXPECT_EQ(o.sounds(), kBeep);
    // Only project 5 was stored for the employee, so after refilling the panel row 0 still offers
    // its control and row 1 does not.
    Reopen();
    EXPECT_TRUE(Assign(0)->ActiveInHierarchy());
    EXPECT_FALSE(Assign(1)->ActiveInHierarchy());
}

TEST_F(Details, WithoutCurrentProjectsTheListIsHidden) {
    o.store().SetString(Keys::ProjectIds, "");
    OpenAtDesk();
    EXPECT_FALSE(Content()->ActiveSelf());
}

TEST_F(Details, AssigningStartsTypingForAnEmployeeSittingIdle) {
    OpenAtDesk();
    Pose("Sit_Idle");
    ASSERT_TRUE(o.Click(Assign(0)));
    // The state changes at once with the click, while the animation needs the half second below to
    // follow.
    EXPECT_EQ(movement().MyState, CurrentState::Typing);
    o.Seconds(0.5);
    EXPECT_EQ(movement().controller->CurrentStateName(), "Typing");
}

TEST_F(Details, AssigningLeavesAWalkingEmployeeWalking) {
    OpenAtDesk();
    Pose("Walking");
    // A value that assigning would overwrite with Typing if it treated this employee like a seated
    // one.
    movement().MyState = CurrentState::Planner;
    ASSERT_TRUE(o.Click(Assign(1)));
    EXPECT_EQ(o.store().GetString(Keys::EmployeeProject(1), ""), "5,");
    EXPECT_EQ(movement().MyState, CurrentState::Planner);
    o.Seconds(0.5);
    EXPECT_EQ(movement().controller->CurrentStateName(), "Walking");
}

// The open panel is not refreshed, so a finished project's row can still be pressed.
TEST_F(Details, AProjectThatFinishedMeanwhileIsNotAssigned) {
    OpenAtDesk();
    // Changes the store behind the open panel: row 1 still stands for project 5, but the list now
    // holds only 3.
    PrefsManager::Remove_Project_id("5");
    ASSERT_TRUE(o.Click(Assign(1)));
    EXPECT_EQ(o.store().GetString(Keys::EmployeeProject(1), ""), "");
    EXPECT_FALSE(Assign(1)->ActiveInHierarchy());
}

TEST_F(Details, WithoutAPressedControlAssignsNothing) {
    OpenAtDesk();
    // AssignProject takes no argument and depends on the UI's selected node, so the test clears
    // that and calls the method directly.
    o.world->Ui().SetSelected(nullptr);
    o.ui().EmployeeDetailPanel->GetComponent<EmployeeDetails>()->AssignProject();
    EXPECT_EQ(o.store().GetString(Keys::EmployeeProject(1), ""), "");
}

TEST_F(Details, BonusRaisesMotivationForASmallCost) {
    o.store().SetFloat(Keys::Motivation(1), 0.9f);
    OpenAtDesk();
    ASSERT_TRUE(o.Click("GiveBonus"));
    // 0.9 + 0.25 = 1.15: motivation is not capped at 1, and the bar takes the same value.
    EXPECT_FLOAT_EQ(o.store().GetFloat(Keys::Motivation(1), 0.0f), 1.15f);
    EXPECT_FLOAT_EQ(Bar("Motivation"), 1.15f);
    // The bonus costs from 10 to 19, both included, out of the starting 6000.
    EXPECT_GE(o.money(), 6000 - 19);
    EXPECT_LE(o.money(), 6000 - 10);
    EXPECT_EQ(o.notice(), o.employee(1).EmployeeName + " Got Bonus!. Motivation Increased");
    EXPECT_EQ(o.sounds(), kSuccess);
}

TEST_F(Details, BonusIntoTheRedEndsOnTheLossNotice) {
    // With 5 in hand and a cost of 10 to 19 the money ends between -14 and -5, and the loss notice
    // replaces the bonus one.
    o.SetMoney(5);
    OpenAtDesk();
    ASSERT_TRUE(o.Click("GiveBonus"));
    EXPECT_LT(o.money(), 0);
    EXPECT_EQ(o.notice(), "Business going in loss");
}

TEST_F(Details, IncrementRaisesSalaryAndMotivationAndShowsTheBareNumber) {
    OpenAtDesk();
    ASSERT_TRUE(o.Click("GiveIncrement"));
    const int salary = o.store().GetInt(Keys::Salary(1), 0);
    // The raise is 20 to 49 on a salary of 60. It costs nothing at once, so the money below is
    // still 6000.
    EXPECT_GE(salary, 80);
    EXPECT_LE(salary, 109);
    EXPECT_EQ(o.Text("Salary"), std::to_string(salary));
    EXPECT_FLOAT_EQ(o.store().GetFloat(Keys::Motivation(1), 0.0f), 0.8f + 0.35f);
    EXPECT_EQ(o.money(), 6000);
    EXPECT_EQ(o.notice(), o.employee(1).EmployeeName + " Got Increment!. Motivation Increased");
    EXPECT_EQ(o.sounds(), kSuccess);
    Reopen();
    EXPECT_EQ(o.Text("Salary"), "$ " + std::to_string(salary));
    EXPECT_EQ(Number(o.Text("Salary").substr(2)), salary);
}

TEST_F(Details, DismissalPaysALastSalaryClearsProjectsAndSendsTheEmployeeAway) {
    o.store().SetString(Keys::EmployeeProject(1), "3,");
    OpenAtDesk();
    ASSERT_TRUE(o.Click("Dismiss"));
    EXPECT_EQ(o.money(), 6000 - 60);
    // The "?" default tells a key stored as empty from one that is missing: dismissal must leave
    // the key with an empty list.
    EXPECT_EQ(o.store().GetString(Keys::EmployeeProject(1), "?"), "");
    EXPECT_EQ(o.notice(), o.employee(1).EmployeeName + " Dismiss!. Poor Performance");
    EXPECT_FALSE(o.desk(1).Employee->ActiveInHierarchy());
    EXPECT_FALSE(o.employee(1).MotivationLevelBar->Node().ActiveInHierarchy());
    // The slot's id is written as 0 rather than removed, so the -1 default must not come back.
    EXPECT_EQ(o.store().GetInt(Keys::EmployeeId(1), -1), 0);
    EXPECT_FALSE(o.Shown("EmployeeDetailPanel"));
    EXPECT_EQ(o.sounds(), kBeep);
}
