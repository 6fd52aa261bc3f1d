/*
 * Runs staff ticks and salary actions over employees written to the store, then reads motivation,
 * skill, day counter and money back. A tick drifts motivation and skill by whether the employee
 * has projects, advances the day counter and pays the salary when it reaches 90. Motivation that
 * falls under 0.2 brings up the resign panel and stops drifting. Store values are set before
 * OpenOffice or right before the call under test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/Ticks.h"

using namespace df::game;

namespace {

struct StaffTick : ::testing::Test {
    TickedOffice o;
    // The -1 fallback makes a missing key fail a comparison instead of passing as a real level.
    float Motivation(int slot) { return o.store().GetFloat(Keys::Motivation(slot), -1.0f); }
    float Skill(int slot) { return o.store().GetFloat(Keys::Skill(slot), -1.0f); }
    void Hire(int slot, float motivation, float skill, const char* projects = "") {
        o.Own(slot, Office::kEquipped | Office::kHired);
        o.store().SetFloat(Keys::Motivation(slot), motivation);
        o.store().SetFloat(Keys::Skill(slot), skill);
        o.store().SetString(Keys::EmployeeProject(slot), projects);
    }
};

}  // namespace

TEST_F(StaffTick, MotivationAndSkillDriftByWhetherTheEmployeeWorks) {
    Hire(0, 0.8f, 0.6f);
    // A non-empty list is enough to count as working: project 9 is in no project list here.
    Hire(1, 0.8f, 0.6f, "9,");
    o.OpenOffice(0);
    o.StaffTicks(1);
    EXPECT_FLOAT_EQ(Motivation(0), 0.8f - 0.02f);
    EXPECT_FLOAT_EQ(Skill(0), 0.6f + 0.02f);
    EXPECT_FLOAT_EQ(Motivation(1), 0.8f - 0.01f);
    EXPECT_FLOAT_EQ(Skill(1), 0.6f - 0.01f);
    EXPECT_EQ(o.store().GetInt(Keys::EmployeeDays(0), 0), 2);  // a missing counter reads as 1
    // The bar shows the motivation from before this tick's drift.
    EXPECT_FLOAT_EQ(o.employee(0).MotivationLevelBar->fillAmount, 0.8f);
}

TEST_F(StaffTick, FallingToTwoTenthsAsksToResignAndThenDriftStops) {
    // One idle step takes 0.21 to 0.19, under the limit of 0.2.
    Hire(1, 0.21f, 0.6f);
    o.OpenOffice(0);
    o.StaffTicks(1);
    EXPECT_FLOAT_EQ(Motivation(1), 0.21f - 0.02f);
    EXPECT_EQ(DeskManager::lastSelectedDeskId, 1);
    EXPECT_TRUE(o.Shown("ResignPanel"));
    o.StaffTicks(2);
    EXPECT_FLOAT_EQ(Motivation(1), 0.21f - 0.02f);
    // Skill goes on rising through all three ticks: 0.6 + 3 * 0.02 = 0.66.
    EXPECT_NEAR(Skill(1), 0.66f, 1e-5f);
}

TEST_F(StaffTick, ExactlyTwoTenthsIsStillLowered) {
    // The limit itself still drifts: 0.2 goes to 0.18, and the next tick would find it below.
    Hire(0, 0.2f, 0.5f);
    o.OpenOffice(0);
    o.StaffTicks(1);
    EXPECT_FLOAT_EQ(Motivation(0), 0.2f - 0.02f);
}

TEST_F(StaffTick, PaydayComesOnTheNinetiethTick) {
    // Ninety idle ticks cost 90 * 0.02 = 1.8, leaving about 3.2, far above the 0.2 limit.
    Hire(0, 5.0f, 0.5f);  // motivated enough to stay the whole time
    // Set explicitly, since a missing counter reads as 1 and payday would come a tick early.
    o.store().SetInt(Keys::EmployeeDays(0), 0);
    o.store().SetInt(Keys::Salary(0), 45);
    o.OpenOffice(0);
    const int money = o.money();
    o.StaffTicks(89);
    EXPECT_EQ(o.store().GetInt(Keys::EmployeeDays(0), -1), 89);
    EXPECT_EQ(o.money(), money);
    o.StaffTicks(1);
    EXPECT_EQ(o.money(), money - 45);
    EXPECT_EQ(o.notice(), "Salary Transferred To: " + o.employee(0).EmployeeName);
    EXPECT_EQ(o.store().GetInt(Keys::EmployeeDays(0), -1), 0);
}

TEST_F(StaffTick, OnlyTheOfficesSlotsAreProcessed) {
    // All five slots are filled at both levels, so the level alone decides: 0 handles slots 0 and
    // 1, and 1 handles all five.
    for (int level : {0, 1}) {
        TickedOffice office;
        for (int slot = 0; slot < 5; ++slot) {
            office.Own(slot, Office::kEquipped | Office::kHired);
            office.store().SetFloat(Keys::Motivation(slot), 0.8f);
        }
        office.OpenOffice(level);
        office.StaffTicks(1);
        for (int slot = 0; slot < 5; ++slot) {
            const bool processed = level == 1 || slot < 2;
            EXPECT_EQ(office.store().GetFloat(Keys::Motivation(slot), 0) < 0.8f, processed) << level << slot;
        }
    }
}

TEST_F(StaffTick, BonusesLiftMotivationAndLowOnesAskAgain) {
    Hire(0, 0.1f, 0.5f);
    o.OpenOffice(0);
    EmployeeStats& stats = o.employee(0);
    // 0.1 + 0.25 = 0.35 is above 0.2 and leaves the panel closed; from -0.2 the same bonus reaches
    // just 0.05 and opens it.
    stats.SetMotivationLevel(0.25f, 0);
    EXPECT_FLOAT_EQ(Motivation(0), 0.35f);
    EXPECT_FALSE(o.Shown("ResignPanel"));
    o.store().SetFloat(Keys::Motivation(0), -0.2f);
    stats.SetMotivationLevel(0.25f, 0);
    EXPECT_FLOAT_EQ(Motivation(0), 0.05f);
    EXPECT_TRUE(o.Shown("ResignPanel"));
    // Inside SetMotivationLevel a missing motivation counts as 0.5.
    o.store().SetInt(Keys::Motivation(1), 0);  // wrong type reads as missing too
    stats.SetMotivationLevel(0.1f, 1);
    EXPECT_FLOAT_EQ(Motivation(1), 0.6f);
}

TEST_F(StaffTick, SalariesStartAndRiseWithinTheirRanges) {
    o.OpenOffice(0);
    // Both salaries are checked against ranges, so fifty rounds sample them; resetting the money
    // keeps each deduction measured from 1000.
    for (int i = 0; i < 50; ++i) {
        o.store().SetInt(Keys::Revenue, 1000);
        EmployeeStats::SetInitialSalary(3);
        const int first = EmployeeStats::GetSalary(3);
        EXPECT_TRUE(first >= 30 && first <= 99) << first;
        EXPECT_EQ(o.money(), 1000 - first);
        // A fresh slot each round keeps the default in play: 30 plus a raise of 20 to 49 gives 50
        // to 79.
        EmployeeStats::IncrementSalary(100 + i);  // a salary never stored: from the default of 30
        const int raised = EmployeeStats::GetSalary(100 + i);
        EXPECT_TRUE(raised >= 50 && raised <= 79) << raised;
    }
}

TEST_F(StaffTick, ResigningLeavesTheSlotAndPaysALastSalary) {
    Hire(1, 0.5f, 0.5f, "4,");
    o.store().SetInt(Keys::Salary(1), 70);
    o.OpenOffice(0);
    const int money = o.money();
    o.employee(1).ResignEmoplyee(1);
    EXPECT_FALSE(o.desk(1).Employee->ActiveSelf());
    EXPECT_FALSE(o.Shown("MotivationBar1"));
    EXPECT_EQ(o.store().GetInt(Keys::EmployeeId(1), -1), 0);
    EXPECT_EQ(o.store().GetString(Keys::EmployeeProject(1), "?"), "");
    EXPECT_EQ(o.notice(), o.employee(1).EmployeeName + " Resign!. Low Motivation");
    EXPECT_EQ(o.money(), money - 70);
}

TEST(StaffTickStoredFloats, ANonFiniteMotivationOrSkillReadsAsMissing) {
    // The office is rebuilt for each value, so no panel or stored float carries over to the next.
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        SCOPED_TRACE(bad);
        TickedOffice o;
        o.Own(0, Office::kEquipped | Office::kHired);
        o.store().SetFloat(Keys::Motivation(0), bad);
        o.store().SetFloat(Keys::Skill(0), bad);
        o.OpenOffice(0);
        o.StaffTicks(1);
        // Missing, the motivation reads as 0 in the tick (no drift, no resignation) and the skill
        // drifts from the 0.5 its setter starts a missing one at.
        EXPECT_EQ(o.employee(0).MotivationLevelBar->fillAmount, 0.0f);
        EXPECT_FLOAT_EQ(o.store().GetFloat(Keys::Skill(0), -1.0f), 0.5f + 0.02f);
        EXPECT_FALSE(o.Shown("ResignPanel"));
        // A bonus starts a missing motivation from 0.5, so the employee is back in the game.
        o.ClickDesk(0);
        ASSERT_TRUE(o.Click("GiveBonus"));
        EXPECT_FLOAT_EQ(o.store().GetFloat(Keys::Motivation(0), -1.0f), 0.75f);
        o.StaffTicks(1);
        EXPECT_FLOAT_EQ(o.store().GetFloat(Keys::Motivation(0), -1.0f), 0.75f - 0.02f);
    }
}
