#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Announcer.h"
#include "support/Office.h"

using namespace df::game;

// What the page's live region is handed after each frame, read from the real office as a player
// meets it: notices as they are shown, dialogs as they come to the top.
namespace {

using Said = std::vector<std::string>;

struct Listening : Office {
    app::Announcer announcer;
    Said Look() { return announcer.Look(*world); }
    // Opens the first office and lets go of whatever its opening showed.
    void OpenAndListen() {
        Open(0);
        Look();
    }
};

}  // namespace

TEST(Announcer, TellsEachRefusedPurchaseOnceAndAgainWhenItIsRepeated) {
    Listening o;
    o.store().SetInt("Revenue", 10);
    o.OpenAndListen();
    ASSERT_TRUE(o.Click("ShowInventory"));
    EXPECT_EQ(o.Look(), Said{});
    ASSERT_TRUE(o.Click("PurchaseDeskButton"));
    EXPECT_EQ(o.Look(), Said{"Coins are less. Can not purchase this"});
    o.Frames(10);
    EXPECT_EQ(o.Look(), Said{}) << "a notice still on screen is not new";
    // The same refusal while the first is still shown: nothing changes on screen but its time, and
    // the listener hears it again.
    ASSERT_TRUE(o.Click("ShowInventory"));
    ASSERT_TRUE(o.Click("PurchaseDeskButton"));
    EXPECT_EQ(o.Look(), Said{"Coins are less. Can not purchase this"});
}

TEST(Announcer, OfTwoNoticesInOneFrameTellsTheOneLeftOnScreen) {
    Listening o;
    o.OpenAndListen();
    Toast::ShowNotice("Ada Got Bonus!. Motivation Increased");
    Toast::ShowNotice("Business going in loss");
    EXPECT_EQ(o.Look(), Said{"Business going in loss"});
    // Hidden before anyone looked: nothing to tell.
    Toast::ShowNotice("Salary Transferred To: Ada");
    Toast::current->Hide();
    EXPECT_EQ(o.Look(), Said{});
}

TEST(Announcer, TellsADialogsMessageWithoutItsButtonsEachTimeItComesToTheTop) {
    Listening o;
    o.OpenAndListen();
    ASSERT_TRUE(o.Click("BackButton"));
    ASSERT_TRUE(o.Shown("WarningPanel"));
    EXPECT_EQ(o.Look(), Said{"Leave the office?"});
    o.Frames(5);
    EXPECT_EQ(o.Look(), Said{});
    ASSERT_TRUE(o.Click("HideWarningPanel"));
    EXPECT_EQ(o.Look(), Said{});
    ASSERT_TRUE(o.Click("BackButton"));
    EXPECT_EQ(o.Look(), Said{"Leave the office?"});
}

TEST(Announcer, ADialogUnderANewOneIsToldAgainWhenItIsOnTopOnceMore) {
    Listening o;
    o.OpenAndListen();
    o.ui().ProjectCompletionPanel->SetActive(true);
    o.Frames(1);
    const Said completion = o.Look();
    ASSERT_EQ(completion.size(), 1u);
    o.ui().ShowWarningPanel();
    o.Frames(1);
    EXPECT_EQ(o.Look(), Said{"Leave the office?"});
    ASSERT_TRUE(o.Click("HideWarningPanel"));
    EXPECT_EQ(o.Look(), completion);
}
