// A desk's panel keeps acting on its own employee when another employee asks to resign, and every
// employee who asks is heard.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "app/NodePath.h"
#include "platform/ui/Ui.h"
#include "state/Keys.h"
#include "support/Office.h"

using namespace df::game;

namespace {

float Motivation(Office& o, int slot) {
    return o.store().GetFloat(Keys::Motivation(slot), -1.0f);
}
df::SceneNode* At(Office& o, const std::string& path) {
    return app::ResolvePath(*o.world, path).node;
}
bool Present(Office& o, int slot) {
    return o.desk(slot).Employee->ActiveInHierarchy();
}

}  // namespace

TEST(DeskPanels, TheDetailsPanelActsOnItsDeskAndTheResignationOnWhoAsked) {
    for (bool detailsFirst : {true, false}) {
        SCOPED_TRACE(detailsFirst ? "details first" : "resignation first");
        Office o;
        o.Own(0, Office::kEquipped | Office::kHired);
        o.Own(1, Office::kEquipped | Office::kHired);
        o.store().SetInt(Keys::Salary(1), 70);
        o.store().SetString(Keys::ProjectIds, "5,");
        o.Open(1);
        const auto openDetails = [&o] {
            // As the desk click does (it would be refused under the resignation dialog).
            DeskManager::lastSelectedDeskId = 0;
            o.ui().ShowEmployeeDetailsPanel();
            o.Frames(1);
        };
        if (detailsFirst) openDetails();
        o.employee(1).SetMotivationLevel(-0.65f, 1);  // 0.15: employee 1 asks
        ASSERT_TRUE(o.Shown("ResignPanel"));
        if (!detailsFirst) openDetails();
        ASSERT_EQ(At(o, "EmployeeDetailPanel/EmployeeName")->GetComponent<df::Text>()->text,
                  o.employee(0).EmployeeName);

        ASSERT_TRUE(o.Click("GiveBonus"));
        EXPECT_FLOAT_EQ(Motivation(o, 0), 0.8f + 0.25f);
        EXPECT_FLOAT_EQ(Motivation(o, 1), 0.15f);
        ASSERT_TRUE(o.Click(At(o, "EmployeeDetailPanel/ProjectsContent/#0/Body/AssignProject")));
        EXPECT_EQ(o.store().GetString(Keys::EmployeeProject(0), ""), "5,");
        EXPECT_EQ(o.store().GetString(Keys::EmployeeProject(1), ""), "");

        // The one who asked leaves, not the one on show in the details panel.
        const int money = o.money();
        ASSERT_TRUE(o.Click("ConfirmResign"));
        EXPECT_FALSE(Present(o, 1));
        EXPECT_TRUE(Present(o, 0));
        EXPECT_EQ(o.money(), money - 70);
        EXPECT_FALSE(o.Shown("ResignPanel"));
        EXPECT_TRUE(o.Shown("EmployeeDetailPanel"));

        ASSERT_TRUE(o.Click("Dismiss"));
        EXPECT_FALSE(Present(o, 0));
        EXPECT_EQ(o.notice(), o.employee(0).EmployeeName + " Dismiss!. Poor Performance");
    }
}

TEST(DeskPanels, TheHireOfferHiresAtItsDeskWhateverWasSelectedSince) {
    Office o;
    o.Own(0, Office::kEquipped | Office::kHired);
    o.Own(2, Office::kEquipped);
    o.Open(1);
    o.ClickDesk(2);
    ASSERT_TRUE(o.Shown("HirePanel"));
    o.employee(0).SetMotivationLevel(-0.7f, 0);  // selects desk 0 behind the offer's back
    ASSERT_TRUE(o.Click("HireEmployee"));
    EXPECT_TRUE(Present(o, 2));
    EXPECT_EQ(o.store().GetInt(Keys::EmployeeId(2), 0), 1);
    EXPECT_FLOAT_EQ(Motivation(o, 0), 0.1f);  // desk 0 was not hired over
}

TEST(ResignRequests, TwoInOneStaffTickAreBothHeardAndOneWhoLeftIsDropped) {
    for (bool dismissFirst : {false, true}) {
        SCOPED_TRACE(dismissFirst ? "one dismissed meanwhile" : "both answered");
        Office o;
        for (int slot : {0, 1}) {
            o.Own(slot, Office::kEquipped | Office::kHired);
            o.store().SetFloat(Keys::Motivation(slot), 0.21f);
        }
        o.Open(0);
        o.Seconds(4.0);  // one staff tick: both idle employees drop to 0.19
        ASSERT_TRUE(o.Shown("ResignPanel"));
        EXPECT_EQ(o.ui().ResignRequests(), (std::deque<int>{0, 1}));
        const int money = o.money();
        if (dismissFirst) {
            DeskManager::lastSelectedDeskId = 0;
            o.ui().ShowEmployeeDetailsPanel();
            ASSERT_TRUE(o.Click("Dismiss"));
        }
        const int afterDismissal = o.money();
        ASSERT_TRUE(o.Click("ConfirmResign"));
        EXPECT_FALSE(Present(o, dismissFirst ? 1 : 0));
        if (dismissFirst) {
            // Employee 0 was paid off by the dismissal; only employee 1's request remained.
            EXPECT_EQ(o.money(), afterDismissal - 60);
            EXPECT_FALSE(o.Shown("ResignPanel"));
            continue;
        }
        EXPECT_TRUE(o.Shown("ResignPanel"));
        ASSERT_TRUE(o.Click("ConfirmResign"));
        EXPECT_FALSE(Present(o, 1));
        EXPECT_EQ(o.money(), money - 60 - 60);
        EXPECT_FALSE(o.Shown("ResignPanel"));
    }
}
