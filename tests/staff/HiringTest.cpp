/*
 * Follows office slots as employees are hired, resign or are dismissed, checking the stored keys,
 * the money and which nodes are visible. Low motivation puts a slot in the queue of resign
 * requests, and confirming answers the front of that queue. Several tests set
 * DeskManager::lastSelectedDeskId by hand to a slot that has no desk or employee, then call the UI
 * method or press the button. Those compare a snapshot of the store from before and after to show
 * that nothing was written. The last test covers how the back button closes the sliding panels.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "platform/ui/Ui.h"

#include "state/Keys.h"
#include "state/PrefsManager.h"
#include "support/Office.h"

using namespace df::game;

namespace {

bool Present(Office& o, int slot) {
    return o.desk(slot).Employee->ActiveInHierarchy();
}
// The bar is checked apart from the employee because it is a node of its own: one could be hidden
// while the other stays on screen.
bool BarShown(Office& o, int slot) {
    return o.employee(slot).MotivationLevelBar->Node().ActiveInHierarchy();
}
std::string ResignMessage(Office& o) {
    return o.Find("ResignPanel")->FindDescendant("Message")->GetComponent<df::Text>()->text;
}

}  // namespace

TEST(Hiring, BringsInTheSlotsEmployeeWithFreshConditionAndPaysTheFirstSalary) {
    Office o;
    // Equipped but not hired, which is what makes the desk click offer a hire instead of the
    // details.
    o.Own(2, Office::kEquipped);
    o.store().SetFloat(Keys::Motivation(2), 0.1f);  // the previous employee's, who resigned
    o.Open(1);
    o.ClickDesk(2);
    ASSERT_TRUE(o.Shown("HirePanel"));
    o.sounds();
    ASSERT_TRUE(o.Click("HireEmployee"));

    EXPECT_TRUE(Present(o, 2));
    EXPECT_TRUE(BarShown(o, 2));
    EXPECT_EQ(o.store().GetInt(Keys::EmployeeId(2), -1), 1);
    const float motivation = o.store().GetFloat(Keys::Motivation(2), -1.0f);
    // The leftover 0.1 lies below this range, so keeping the old employee's motivation would fail
    // here.
    EXPECT_GE(motivation, 0.75f);
    EXPECT_LE(motivation, 0.9f);
    EXPECT_FLOAT_EQ(o.employee(2).MotivationLevelBar->fillAmount, motivation);
    const float skill = o.store().GetFloat(Keys::Skill(2), -1.0f);
    EXPECT_GE(skill, 0.5f);
    EXPECT_LE(skill, 0.9f);
    const int salary = o.store().GetInt(Keys::Salary(2), -1);
    EXPECT_GE(salary, 30);
    EXPECT_LE(salary, 99);
    // The first salary is paid on hiring: a salary of 45, for example, leaves 5955.
    EXPECT_EQ(o.money(), 6000 - salary);
    // A stored 0 is needed, since the day count reads as 1 when its key is missing.
    EXPECT_EQ(o.store().GetInt(Keys::EmployeeDays(2), -1), 0);
    EXPECT_FALSE(o.Shown("HirePanel"));
    // The order counts: the hire succeeds first, then the panel closes with its beep.
    EXPECT_EQ(o.sounds(), (std::vector<std::string>{"SuccessSound", "BeepSound"}));
}

TEST(Hiring, WithoutAMatchingDeskOnlyClosesThePanel) {
    Office o;
    o.Own(0, Office::kEquipped);
    o.Open(0);
    DeskManager::lastSelectedDeskId = 4;
    o.ui().showHirePanel();
    // Taken after the panel is up, so only the effect of the click is compared.
    const Office::Snapshot before = o.stored();
    ASSERT_TRUE(o.Click("HireEmployee"));
    EXPECT_FALSE(o.Shown("HirePanel"));
    EXPECT_EQ(o.stored(), before);
    EXPECT_FALSE(Present(o, 0));
}

TEST(Resignation, ConfirmingLetsThePendingEmployeesGoInTurnEachWithALastSalary) {
    Office o;
    o.Own(0, Office::kEquipped | Office::kHired);
    o.Own(1, Office::kEquipped | Office::kHired);
    o.store().SetString(Keys::EmployeeProject(1), "4,");
    o.Open(0);
    // Both fall low before the player answers: the later one is the one selected, but the first to
    // ask is answered first and the other is not forgotten.
    o.employee(0).SetMotivationLevel(-0.7f, 0);
    // Both go from 0.8 to 0.1, low enough to ask. This call moves the selection to 1 while slot 0
    // stays at the front of the queue.
    o.employee(1).SetMotivationLevel(-0.7f, 1);
    ASSERT_TRUE(o.Shown("ResignPanel"));
    EXPECT_EQ(DeskManager::lastSelectedDeskId, 1);
    EXPECT_EQ(o.ui().ResignRequests(), (std::deque<int>{0, 1}));
    EXPECT_EQ(ResignMessage(o), o.employee(0).EmployeeName + " asks to resign: motivation is too low.");
    o.sounds();

    ASSERT_TRUE(o.Click("ConfirmResign"));
    EXPECT_FALSE(Present(o, 0));
    EXPECT_TRUE(Present(o, 1));
    EXPECT_EQ(o.notice(), o.employee(0).EmployeeName + " Resign!. Low Motivation");
    // One request is still waiting, so the same panel stays up and its message changes to the next
    // employee.
    EXPECT_TRUE(o.Shown("ResignPanel"));
    EXPECT_EQ(ResignMessage(o), o.employee(1).EmployeeName + " asks to resign: motivation is too low.");

    ASSERT_TRUE(o.Click("ConfirmResign"));
    EXPECT_FALSE(Present(o, 1));
    EXPECT_FALSE(BarShown(o, 1));
    EXPECT_EQ(o.store().GetInt(Keys::EmployeeId(1), -1), 0);
    EXPECT_EQ(o.store().GetString(Keys::EmployeeProject(1), "?"), "");
    EXPECT_EQ(o.notice(), o.employee(1).EmployeeName + " Resign!. Low Motivation");
    // Two last salaries of 60 leave 5880.
    EXPECT_EQ(o.money(), 6000 - 60 - 60);
    EXPECT_FALSE(o.Shown("ResignPanel"));
    EXPECT_EQ(o.sounds(), kSilent);
}

TEST(Resignation, NobodyToLetGoChangesNothing) {
    struct Case {
        const char* name;
        int selected;
    };
    // No request has been raised in these cases, and the selected slot is the only thing that
    // varies. Slot 1 does have a desk, but only an equipped one without an employee.
    for (const Case c : {Case{"past the desks", 7}, Case{"below the desks", -1}, Case{"never hired", 1}}) {
        SCOPED_TRACE(c.name);
        // A fresh office for each case, so no selection or stored value carries over.
        Office o;
        o.Own(0, Office::kEquipped | Office::kHired);
        o.Own(1, Office::kEquipped);
        o.Open(0);
        DeskManager::lastSelectedDeskId = c.selected;
        const Office::Snapshot before = o.stored();
        o.ui().ConfirmResign();
        EXPECT_EQ(o.stored(), before);
        EXPECT_EQ(o.notice(), "");
        EXPECT_TRUE(Present(o, 0));
    }
}

// The request can wait while the details panel is open; dismissing the employee meanwhile must not
// have the confirmation pay a second last salary.
TEST(Resignation, ConfirmingAfterADismissalPaysNothingMore) {
    Office o;
    o.Own(0, Office::kEquipped | Office::kHired);
    o.Open(0);
    o.ClickDesk(0);
    o.employee(0).SetMotivationLevel(-0.7f, 0);
    ASSERT_TRUE(o.Shown("ResignPanel"));
    ASSERT_TRUE(o.Click("Dismiss"));
    // The dismissal has already paid the 60, leaving 5940. The confirmation must change neither
    // that sum nor the dismissal notice.
    const int afterDismissal = o.money();
    EXPECT_EQ(afterDismissal, 6000 - 60);
    ASSERT_TRUE(o.Click("ConfirmResign"));
    EXPECT_EQ(o.money(), afterDismissal);
    EXPECT_EQ(o.notice(), o.employee(0).EmployeeName + " Dismiss!. Poor Performance");
    EXPECT_FALSE(o.Shown("ResignPanel"));
}

TEST(Dismissal, WithoutAMatchingDeskOnlyClosesTheDetails) {
    Office o;
    o.Own(0, Office::kEquipped | Office::kHired);
    o.Open(0);
    o.ClickDesk(0);
    // Moves the selection away from desk 0 after its details have opened. The call must then store
    // nothing and keep employee 0, yet still close the panel.
    DeskManager::lastSelectedDeskId = 9;
    const Office::Snapshot before = o.stored();
    o.ui().DismissEmployee();
    EXPECT_EQ(o.stored(), before);
    EXPECT_TRUE(Present(o, 0));
    EXPECT_FALSE(o.Shown("EmployeeDetailPanel"));
}

TEST(EmployeesPanel, BackAfterwardsClosesEverySlidingPanel) {
    Office o;
    o.Open(0);
    ASSERT_TRUE(o.Click("ShowProjects"));
    // Opening the employees panel closes the projects panel, so one press of back has to leave no
    // panel up and must not raise the warning instead.
    ASSERT_TRUE(o.Click("ShowEmployees"));
    EXPECT_FALSE(o.Shown("ProjectSlidingPanel"));
    ASSERT_TRUE(o.Click("BackButton"));
    EXPECT_FALSE(o.Shown("EmployeesSlidingPanel"));
    EXPECT_FALSE(o.Shown("WarningPanel"));
    EXPECT_FALSE(o.ui().UIPanelVisible);
}
