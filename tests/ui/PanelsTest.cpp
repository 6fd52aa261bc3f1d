/*
 * Drives the panels of an office by clicking named controls, then checks which panels show, where
 * they come to rest, and what is played, logged or stored. Every test, and every row of a table,
 * builds its own Office; what the office must find at its start goes in through Own or the store
 * before Open. sounds() and the log's TakeNew() hand over what has gathered since they were last
 * called, so a bare call to either drops the entries of the setup. DeskManager::lastSelectedDeskId
 * is static and belongs to no single Office.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "state/GlobalValues.h"
#include "state/Keys.h"
#include "support/Office.h"

using namespace df::game;

namespace {

const char* const kSliding[] = {"ProjectSlidingPanel", "EmployeesSlidingPanel", "InventorySlidingPanel"};

// Compares the whole batch, so an extra or repeated line fails just as a missing one does. The
// batch is used up by the call.
bool LoggedOnly(Office& o, const std::string& line) {
    const std::vector<std::string> lines = o.log().TakeNew();
    return lines == std::vector<std::string>{line};
}

}  // namespace

TEST(SlidingPanels, EachShowsAloneAndSlidesBetweenTheMarkers) {
    struct Case {
        const char* show;
        const char* hide;
        const char* panel;
        std::vector<std::string> sound;
    };
    const Case cases[] = {{"ShowProjects", "HideProjects", "ProjectSlidingPanel", kBeep},
                          {"ShowEmployees", "HideEmployees", "EmployeesSlidingPanel", kSilent},
                          {"ShowInventory", "HideInventory", "InventorySlidingPanel", kBeep}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        Office o;
        o.Open(0);
        // With all three open beforehand, the click has to switch the other two off; otherwise
        // they would pass the check below without ever having been open.
        for (const char* other : kSliding) o.Find(other)->SetActive(true);
        ASSERT_TRUE(o.Click(c.show));
        EXPECT_EQ(o.sounds(), c.sound);
        for (const char* other : kSliding) EXPECT_EQ(o.Shown(other), std::string(other) == c.panel) << other;
        EXPECT_TRUE(o.ui().UIPanelVisible);
        o.Seconds(1.0);
        EXPECT_EQ(o.Find(c.panel)->Position(), o.ui().ShowPanel->Position());

        ASSERT_TRUE(o.Click(c.hide));
        EXPECT_FALSE(o.Shown(c.panel));
        EXPECT_FALSE(o.ui().UIPanelVisible);
        EXPECT_EQ(o.sounds(), kSilent);
        // The panel stops counting as shown at once, but its node still needs time to reach the
        // HidePanel marker.
        o.Seconds(0.5);
        EXPECT_EQ(o.Find(c.panel)->Position(), o.ui().HidePanel->Position());
    }
}

// Shown again while still on its way out, a panel ends where it was last sent.
TEST(SlidingPanels, TheLatestMoveWins) {
    Office o;
    o.Open(0);
    ASSERT_TRUE(o.Click("ShowProjects"));
    // No time passes between the two clicks, so the projects panel is sent in and straight out
    // again; the way out must win.
    ASSERT_TRUE(o.Click("ShowEmployees"));
    o.Seconds(2.0);
    EXPECT_EQ(o.Find("ProjectSlidingPanel")->Position(), o.ui().HidePanel->Position());
    EXPECT_EQ(o.Find("EmployeesSlidingPanel")->Position(), o.ui().ShowPanel->Position());
}

TEST(BackControl, ClosesTheSlidingPanelsFirstThenAsksToLeave) {
    Office o;
    o.Open(0);
    ASSERT_TRUE(o.Click("ShowInventory"));
    o.sounds();
    ASSERT_TRUE(o.Click("BackButton"));
    EXPECT_FALSE(o.Shown("InventorySlidingPanel"));
    EXPECT_FALSE(o.Shown("WarningPanel"));
    EXPECT_EQ(o.sounds(), kBeep);

    ASSERT_TRUE(o.Click("BackButton"));
    EXPECT_TRUE(o.Shown("WarningPanel"));
    // With no sliding panel left to close, the press sounds twice, where the press that closed one
    // sounded once.
    EXPECT_EQ(o.sounds(), (std::vector<std::string>{"BeepSound", "BeepSound"}));
}

TEST(BackControl, OverTheDetailsPanelAsksToLeaveAndLeavesItOpen) {
    Office o;
    o.Own(0, Office::kEquipped | Office::kHired);
    o.Open(0);
    // An equipped slot with someone hired opens the details panel. BackButton does not close that
    // one first, so the question comes up on the first press.
    o.ClickDesk(0);
    ASSERT_TRUE(o.Shown("EmployeeDetailPanel"));
    ASSERT_TRUE(o.Click("BackButton"));
    EXPECT_TRUE(o.Shown("WarningPanel"));
    EXPECT_TRUE(o.Shown("EmployeeDetailPanel"));
}

TEST(LeaveConfirmation, StayClosesOnlyTheQuestion) {
    Office o;
    o.Open(0);
    ASSERT_TRUE(o.Click("ShowEmployees"));
    // Opened by hand, so that a sliding panel and another panel are both there to survive the
    // click.
    o.ui().ProjectCompletionPanel->SetActive(true);
    o.ui().ShowWarningPanel();
    o.sounds();
    ASSERT_TRUE(o.Click("HideWarningPanel"));
    EXPECT_FALSE(o.Shown("WarningPanel"));
    EXPECT_TRUE(o.Shown("EmployeesSlidingPanel"));
    EXPECT_TRUE(o.Shown("ProjectCompletionPanel"));
    EXPECT_EQ(o.sounds(), kBeep);
    EXPECT_EQ(o.world->ActiveSceneName(), "Office1");
}

TEST(LeaveConfirmation, LeaveReturnsToTheHomeScreen) {
    Office o;
    o.Open(0);
    ASSERT_TRUE(o.Click("BackButton"));
    o.sounds();
    // Empties the log, so that "Exit" has to be the only line the click writes.
    o.log().TakeNew();
    ASSERT_TRUE(o.Click("WarningPanelYes"));
    EXPECT_EQ(o.world->ActiveSceneName(), "HomeScene");
    EXPECT_EQ(o.log().TakeNew(), std::vector<std::string>{"Exit"});
    EXPECT_EQ(o.sounds(), kBeep);
}

TEST(DeskClick, OpensThePanelThatFitsTheSlot) {
    struct Case {
        const char* name;
        int owned;
        const char* keyMissing;
        const char* panel;
    };
    const Case cases[] = {
        {"no keyboard", Office::kEquipped, "Keyboard_Id:1", "InventorySlidingPanel"},
        {"equipped, hired", Office::kEquipped | Office::kHired, "", "EmployeeDetailPanel"},
        {"equipped, nobody", Office::kEquipped, "", "HirePanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Office o;
        o.Own(1, c.owned);
        // Comes after Own and before Open, so the office starts with slot 1 equipped except for
        // this one key.
        if (*c.keyMissing) o.store().SetInt(c.keyMissing, -1);
        o.Open(1);
        // The employees panel does not block desk clicks, so the click below still gets through.
        ASSERT_TRUE(o.Click("ShowEmployees"));
        o.ClickDesk(1);
        EXPECT_EQ(DeskManager::lastSelectedDeskId, 1);
        EXPECT_TRUE(o.Shown(c.panel));
        EXPECT_FALSE(o.Shown("ProjectSlidingPanel"));
    }
}

TEST(DeskClick, BlockingPanelsSwallowTheClick) {
    struct Case {
        const char* panel;
        bool blocks;
    };
    const Case cases[] = {
        {"InventorySlidingPanel", true}, {"EmployeeDetailPanel", true}, {"ProjectCompletionPanel", true},
        {"AddProjectPanel", true},       {"HirePanel", true},           {"ProjectSlidingPanel", true},
        {"ResignPanel", true},           {"RatePanel", true},           {"EmployeesSlidingPanel", false},
        {"WarningPanel", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        Office o;
        o.Own(0, Office::kEquipped);
        o.Open(0);
        // The desk clicked is 0, so a 3 that is still there afterwards proves the click selected
        // nothing.
        DeskManager::lastSelectedDeskId = 3;
        o.Find(c.panel)->SetActive(true);
        EXPECT_EQ(o.ui().IsAnyPanelActive(), c.blocks);
        o.log().TakeNew();
        o.ClickDesk(0);
        EXPECT_TRUE(LoggedOnly(o, "Mouse Button Down"));
        EXPECT_EQ(DeskManager::lastSelectedDeskId, c.blocks ? 3 : 0);
        // The slot is equipped and nobody is hired, so a click that gets through opens HirePanel.
        // A blocked click leaves it closed, except in the row where HirePanel is itself the
        // blocker and was opened above.
        EXPECT_EQ(o.Shown("HirePanel"), c.blocks ? std::string(c.panel) == "HirePanel" : true);
    }
}

TEST(RatingPrompt, RateOpensTheStorePageAndLaterCloses) {
    Office o;
    o.Open(0);
    o.ui().RatePanel->SetActive(true);
    ASSERT_TRUE(o.Click("Rate"));
    EXPECT_EQ(o.store().GetInt(Keys::Rate, 0), 1);
    EXPECT_EQ(o.links().opened.All(), std::vector<std::string>{GlobalValues::RateUSLink});
    // Rate stores the answer and opens the link but leaves the panel up; RatePanelOff closes it.
    EXPECT_TRUE(o.Shown("RatePanel"));
    EXPECT_EQ(o.sounds(), kBeep);
    ASSERT_TRUE(o.Click("RatePanelOff"));
    EXPECT_FALSE(o.Shown("RatePanel"));
    EXPECT_EQ(o.sounds(), kBeep);
}
