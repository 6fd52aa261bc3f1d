/*
 * Runs project ticks over an office whose projects, timelines and assignments are written straight
 * to the store before it opens. A tick adds one to a project's current timeline for each employee
 * working on it, and the tests read the keys back. Passing the timeline, not reaching it, finishes
 * a project: it pays, leaves the lists and loses its keys. Value and ranking move with the same
 * ticks, and an employee's typing depends on having projects left.
 */
#include <gtest/gtest.h>

#include "behaviour/EmployeeMovementController.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Log.h"
#include "support/Ticks.h"

using namespace df::game;

namespace {

struct ProjectTick : ::testing::Test {
    TickedOffice o;
    int Int(const std::string& key, int fallback = 0) { return o.store().GetInt(key, fallback); }
    std::string List(const std::string& key) { return o.store().GetString(key, ""); }
    // A current project with the given timeline.
    void Project(int id, int timeline, int price = 250) {
        o.store().SetInt(Keys::ProjectTimeline(id), timeline);
        o.store().SetInt(Keys::ProjectPrice(id), price);
    }
};

}  // namespace

TEST_F(ProjectTick, AnIdleOfficeLosesValueAndRankEveryTick) {
    o.store().SetInt(Keys::Value, 5);
    o.store().SetInt(Keys::Ranking, 100);
    o.OpenOffice(0);
    o.ProjectTicks(1);
    EXPECT_EQ(Int(Keys::Value), 3);
    EXPECT_EQ(Int(Keys::Ranking), 102);
    EXPECT_EQ(o.Text("Value"), "3");
    EXPECT_EQ(o.Text("Ranking"), "102");
    o.ProjectTicks(3);
    // From 3 the value would go to 1 and then -1, but it stops at 0, while the ranking goes on
    // from 102 by 2 a tick to 108.
    EXPECT_EQ(Int(Keys::Value), 0);
    EXPECT_EQ(Int(Keys::Ranking), 108);
}

TEST_F(ProjectTick, AProjectFinishesInTheTickThatPassesItsTimelineAndPays) {
    struct Case {
        int workers;
        int finishingTick;
        int finalTimeline;
    };
    // With a timeline of 100, one worker stands at 100 after tick 100 and passes it in tick 101;
    // two stand at 100 after tick 50 and jump to 102 in tick 51.
    for (const Case c : {Case{1, 101, 101}, Case{2, 51, 102}}) {
        TickedOffice office;
        office.store().SetString(Keys::ProjectIds, "1,");
        office.store().SetInt(Keys::ProjectNumber, 1);
        office.store().SetInt(Keys::ProjectTimeline(1), 100);
        office.store().SetInt(Keys::ProjectPrice(1), 300);
        for (int e = 0; e < c.workers; ++e) {
            office.Own(e, Office::kEquipped | Office::kHired);
            office.store().SetString(Keys::EmployeeProject(e), "1,");
        }
        office.OpenOffice(0);
        // Read after opening, so the later difference is the payout alone.
        const int money = office.money();
        office.ProjectTicks(1);
        EXPECT_EQ(office.store().GetInt(Keys::ProjectCurrentTimeline(1), 0), c.workers);
        // One tick has already run, so this stops one short of the finishing tick.
        office.ProjectTicks(c.finishingTick - 2);
        EXPECT_EQ(office.store().GetString(Keys::ProjectIds, ""), "1,") << c.workers;
        EXPECT_EQ(office.store().GetInt(Keys::ProjectCurrentTimeline(1), 0), c.finalTimeline - c.workers);
        EXPECT_FALSE(office.Shown("ProjectCompletionPanel"));
        // Empties the log and the sounds, so what is found below comes from the finishing tick.
        office.log().TakeNew();
        office.sounds();
        office.ProjectTicks(1);
        // The ? fallback tells a list stored as empty from a key that is gone.
        EXPECT_EQ(office.store().GetString(Keys::ProjectIds, "?"), "");
        for (int e = 0; e < c.workers; ++e)
            EXPECT_EQ(office.store().GetString(Keys::EmployeeProject(e), "?"), "");
        EXPECT_TRUE(office.Shown("ProjectCompletionPanel"));
        EXPECT_EQ(office.Text("ProjectName"), "Angry Fan1");
        EXPECT_EQ(office.Text("Payout"), "$ 300");
        EXPECT_EQ(office.money(), money + 300);
        EXPECT_EQ(office.Text("NoofPrjectstext"), "0");
        const auto lines = office.log().TakeNew();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Project Progress: 1/// Completed"), lines.end());
        const auto played = office.sounds();
        EXPECT_NE(std::find(played.begin(), played.end(), "SuccessSound"), played.end());
        // Paid and in no list any more, its price and timelines go: nothing reads them again.
        for (const std::string& key :
             {Keys::ProjectPrice(1), Keys::ProjectTimeline(1), Keys::ProjectCurrentTimeline(1)})
            EXPECT_FALSE(office.store().HasKey(key)) << key;
    }
}

TEST_F(ProjectTick, AnEmployeeWorksOnItsFirstCurrentProjectOnly) {
    o.store().SetString(Keys::ProjectIds, "3,5,");
    Project(3, 2);
    Project(5, 100);
    o.Own(0, Office::kEquipped | Office::kHired);
    o.store().SetString(Keys::EmployeeProject(0), "3,5,");
    o.OpenOffice(0);
    // Two ticks bring project 3 to exactly its timeline of 2, which does not finish it yet.
    o.ProjectTicks(2);
    EXPECT_EQ(Int(Keys::ProjectCurrentTimeline(3)), 2);
    EXPECT_EQ(Int(Keys::ProjectCurrentTimeline(5)), 0);
    o.ProjectTicks(1);  // 3 passes its timeline; the employee, already counted, does not start on 5
    EXPECT_EQ(List(Keys::EmployeeProject(0)), "5,");
    EXPECT_EQ(Int(Keys::ProjectCurrentTimeline(5)), 0);
    o.ProjectTicks(1);
    EXPECT_EQ(Int(Keys::ProjectCurrentTimeline(5)), 1);
}

TEST_F(ProjectTick, ValueAndRankMoveOncePerProjectAndEmployeePair) {
    struct Case {
        const char* assignment;  // of the one hired employee
        int valueStep;
        int rankStep;
    };
    // The steps are per tick, over both projects together: an employee on project 5 takes the
    // value from 50 to 54 and the rank from 1000 to 996 in two ticks; an unassigned one gives 48
    // and 1006.
    for (const Case c : {Case{"5,", +2, -2}, Case{"", -1, +3}}) {
        TickedOffice office;
        office.store().SetString(Keys::ProjectIds, "3,5,");
        office.store().SetInt(Keys::ProjectTimeline(3), 400);
        office.store().SetInt(Keys::ProjectTimeline(5), 400);
        office.store().SetInt(Keys::Value, 50);
        office.store().SetInt(Keys::Ranking, 1000);
        office.Own(0, Office::kEquipped | Office::kHired);
        office.store().SetString(Keys::EmployeeProject(0), c.assignment);
        office.OpenOffice(0);
        office.ProjectTicks(2);
        EXPECT_EQ(office.store().GetInt(Keys::Value, 0), 50 + 2 * c.valueStep) << c.assignment;
        EXPECT_EQ(office.store().GetInt(Keys::Ranking, 0), 1000 + 2 * c.rankStep) << c.assignment;
        // For an empty assignment the first character is the terminating zero, so that case
        // expects no progress.
        EXPECT_EQ(office.store().GetInt(Keys::ProjectCurrentTimeline(5), 0), *c.assignment ? 2 : 0);
    }
}

TEST_F(ProjectTick, TheSmallOfficeProcessesTwoEmployeeIdsOnly) {
    o.store().SetString(Keys::ProjectIds, "1,");
    Project(1, 100);
    // Employee 2 has an assignment and a stored id, but an office at level 0 handles slots 0 and
    // 1.
    o.store().SetString(Keys::EmployeeProject(2), "1,");
    o.store().SetInt(Keys::EmployeeId(2), 1);
    o.OpenOffice(0);
    o.ProjectTicks(3);
    EXPECT_EQ(Int(Keys::ProjectCurrentTimeline(1)), 0);
}

TEST_F(ProjectTick, ListEntriesThatAreNotIdsAreSkipped) {
    // A word, an empty entry and a negative number surround the valid 1; two ticks must then add
    // exactly 2.
    o.store().SetString(Keys::ProjectIds, "x,1,,-4,");
    Project(1, 100);
    o.Own(0, Office::kEquipped | Office::kHired);
    o.store().SetString(Keys::EmployeeProject(0), "1,");
    o.OpenOffice(0);
    o.ProjectTicks(2);
    EXPECT_EQ(Int(Keys::ProjectCurrentTimeline(1)), 2);
}

TEST_F(ProjectTick, FinishingTheLastProjectStopsTypingButNotOtherWork) {
    o.store().SetString(Keys::ProjectIds, "1,2,");
    Project(1, 20);  // two workers: done in the 11th tick, well after both started typing
    Project(2, 400);
    o.Own(0, Office::kEquipped | Office::kHired);
    o.Own(1, Office::kEquipped | Office::kHired);
    o.store().SetString(Keys::EmployeeProject(0), "1,");
    // Having project 2 as well keeps this employee busy once project 1 is gone.
    o.store().SetString(Keys::EmployeeProject(1), "1,2,");
    o.OpenOffice(0);
    o.ProjectTicks(4);  // both sat down and started typing 3 s after they came in
    auto state = [&](int slot) {
        return o.desk(slot)
            .Employee->GetComponent<EmployeeMovementController>()
            ->controller->CurrentStateName();
    };
    ASSERT_EQ(state(0), "Typing");
    ASSERT_EQ(state(1), "Typing");
    o.ProjectTicks(7);  // project 1 finishes: employee 0 has nothing left
    EXPECT_EQ(List(Keys::ProjectIds), "2,");
    // Leaves the animation time to change from typing to the idle pose.
    o.Seconds(0.5);
    EXPECT_EQ(state(0), "Sit_Idle");
    // The controller's own state has to agree with the animation's, so both are checked.
    EXPECT_EQ(o.desk(0).Employee->GetComponent<EmployeeMovementController>()->MyState, CurrentState::SitIdle);
    EXPECT_EQ(state(1), "Typing");
}
