/*
 * Drives the office's shop through purchases, refusals and office upgrades, and checks what is
 * stored, shown, played and said afterwards. Desks, staff and money are set on an Office before
 * Open, so the scene opens with them. A test then clicks controls or calls UIManager directly.
 * Refusals are judged by comparing a snapshot of the store taken just before the attempt with one
 * taken after it. Reading the sounds also empties them, so a discarded read marks the point from
 * which sounds count.
 */
#include <gtest/gtest.h>

#include <string>

#include "state/Keys.h"
#include "state/PrefsManager.h"
#include "support/Office.h"

using namespace df::game;

namespace {

// One attempt to buy a single item. The storedKey and price fields are read in the bought branch
// alone; a refused row is checked against the snapshot instead.
struct PurchaseCase {
    const char* control;
    int money;
    const char* refusal;  // empty: bought
    const char* storedKey;
    int price;
};

// Completes a key prefix for slot 0, the slot this suite buys for: "Chair_Id:" becomes
// "Chair_Id:0".
std::string SlotKey(const std::string& prefix) {
    return prefix + "0";
}

class Purchase : public ::testing::TestWithParam<PurchaseCase> {};

}  // namespace

// Desk 0 is bought and clicked; the desk offer comes from the shop button, the equipment offers
// from the desk click.
TEST_P(Purchase, TakesThePriceOrRefusesWithItsNotice) {
    const PurchaseCase c = GetParam();
    const bool desk = std::string(c.control) == "PurchaseDeskButton";
    Office o;
    // Equipment needs a desk to stand at, while the desk purchase needs slot 0 still free.
    if (!desk) o.Own(0);
    o.SetMoney(c.money);
    o.Open(0);
    if (desk)
        ASSERT_TRUE(o.Click("ShowInventory"));
    else
        o.ClickDesk(0);
    EXPECT_TRUE(o.Shown("InventorySlidingPanel"));
    // Drops the sounds of opening the shop, so the checks below hear the purchase alone.
    o.sounds();
    const Office::Snapshot before = o.stored();

    ASSERT_TRUE(o.Click(c.control));
    // A refusal closes the shop; equipment bought for a desk that lacks more keeps it open.
    EXPECT_EQ(o.Shown("InventorySlidingPanel"), !*c.refusal && !desk);
    if (*c.refusal) {
        EXPECT_EQ(o.notice(), c.refusal);
        EXPECT_EQ(o.stored(), before);
        EXPECT_EQ(o.sounds(), kBeep);
    } else {
        // The default of -1 keeps a key that was never written apart from any stored 0 or 1.
        EXPECT_EQ(o.store().GetInt(SlotKey(c.storedKey), -1), 1);
        EXPECT_EQ(o.money(), c.money - c.price);
        EXPECT_EQ(o.sounds(), kSuccess);
    }
}

// Each item is tried one coin short and at its exact price, which pins the comparison: 999 is
// refused for a 1000 desk, while 1000 buys it and leaves 0.
INSTANTIATE_TEST_SUITE_P(
    PricesAndMoney, Purchase,
    ::testing::Values(
        PurchaseCase{"PurchaseDeskButton", 999, "Coins are less. Can not purchase this", "Desk_Id:", 1000},
        PurchaseCase{"PurchaseDeskButton", 1000, "", "Desk_Id:", 1000},
        PurchaseCase{"PurchaseChairButton", 999, "Coins are less. Can not purchase this", "Chair_Id:", 1000},
        PurchaseCase{"PurchaseChairButton", 1000, "", "Chair_Id:", 1000},
        PurchaseCase{"PurchaseKeyboardButton", 199, "Coins are less. Can not purchase this",
                     "Keyboard_Id:", 200},
        PurchaseCase{"PurchaseKeyboardButton", 200, "", "Keyboard_Id:", 200},
        PurchaseCase{"PurchaseComputerButton", 499, "Coins are less. Can not purchase this",
                     "Computer_Id:", 500},
        PurchaseCase{"PurchaseComputerButton", 500, "", "Computer_Id:", 500}));

// The scene must follow a purchase without a reload, and only for the item and slot concerned:
// desk 1 and the chair of desk 0 stay hidden.
TEST(Inventory, BoughtItemsShowAtOnce) {
    Office o;
    o.Open(0);
    ASSERT_TRUE(o.Click("ShowInventory"));
    ASSERT_TRUE(o.Click("PurchaseDeskButton"));
    EXPECT_TRUE(o.desk(0).Node().ActiveInHierarchy());
    EXPECT_FALSE(o.desk(1).Node().ActiveInHierarchy());
    o.ClickDesk(0);
    ASSERT_TRUE(o.Click("PurchaseKeyboardButton"));
    EXPECT_TRUE(o.desk(0).Keyboard->ActiveInHierarchy());
    EXPECT_FALSE(o.desk(0).Chair->ActiveInHierarchy());
    // No SetMoney call was made, so the office began with its default 6000, and 4800 remains.
    EXPECT_EQ(o.money(), 6000 - 1000 - 200);
}

// Covers refusals with other causes than a price just missed. Each case gets a fresh Office, and
// the purchase method is called directly, so the outcome does not depend on which shop rows are
// visible.
TEST(Inventory, OtherRefusalsChangeNothing) {
    struct Case {
        const char* name;
        void (*setUp)(Office&);
        int selected;
        void (UIManager::*purchase)();
        const char* refusal;
    };
    // The first three cases keep the default 6000, so money cannot be what stops them. The last
    // has two reasons to refuse, 100 coins against a price of 500 and no desk at slot 1, and the
    // money notice must win.
    const Case cases[] = {
        {"full office", [](Office& o) { o.Own(0), o.Own(1); }, 0, &UIManager::PurchaseDeskButton,
         "No More Space In Office. Upgrade Office"},
        {"chair already there", [](Office& o) { o.Own(0, Office::kEquipped); }, 0,
         &UIManager::PurchaseChairButton, "Already Avaiable At Desk"},
        {"selected slot has no desk", [](Office& o) { o.Own(0); }, 1, &UIManager::PurchaseComputerButton,
         "Desk Not Available"},
        {"money is checked first", [](Office& o) { o.SetMoney(100); }, 1, &UIManager::PurchaseComputerButton,
         "Coins are less. Can not purchase this"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Office o;
        c.setUp(o);
        o.Open(0);
        // The selection is static and outlives each Office, so every case sets its own instead of
        // inheriting the previous one.
        DeskManager::lastSelectedDeskId = c.selected;
        o.ui().ShowInventory(false);
        o.sounds();
        const Office::Snapshot before = o.stored();
        (o.ui().*c.purchase)();
        EXPECT_EQ(o.notice(), c.refusal);
        EXPECT_EQ(o.stored(), before);
        EXPECT_EQ(o.sounds(), kBeep);
        EXPECT_FALSE(o.Shown("InventorySlidingPanel"));
    }
}

// A slot the office does not have is treated differently from an existing slot without a desk: 7
// falls back to desk 0, whereas slot 1 in the cases above is refused.
TEST(Inventory, EquipmentForAnUnknownSlotGoesToTheFirstDesk) {
    Office o;
    o.Own(0);
    o.Open(0);
    DeskManager::lastSelectedDeskId = 7;
    o.ui().PurchaseChairButton();
    EXPECT_EQ(o.store().GetInt(Keys::ChairId(0), -1), 1);
    EXPECT_TRUE(o.desk(0).Chair->ActiveInHierarchy());
}

// Row 0 offers the desk and rows 1 to 3 the equipment. The shop button shows the first group, a
// desk click the second, and switching must hide the rows of the other.
TEST(Inventory, RowsFollowWhatIsOffered) {
    Office o;
    o.Own(0);
    o.Open(0);
    const df::SceneNode* rows = o.Find("InventoryContent");
    ASSERT_TRUE(o.Click("ShowInventory"));
    EXPECT_EQ(o.sounds(), kBeep);
    EXPECT_TRUE(rows->Child(0)->ActiveInHierarchy());
    for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(rows->Child(i)->ActiveInHierarchy()) << i;
    ASSERT_TRUE(o.Click("HideInventory"));
    o.ClickDesk(0);
    EXPECT_FALSE(rows->Child(0)->ActiveInHierarchy());
    for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(rows->Child(i)->ActiveInHierarchy()) << i;
}

TEST(Inventory, UpgradeControlShowsOnceEverySlotHoldsADesk) {
    struct Case {
        int level;
        int desks;
        bool shown;
        const char* price;
    };
    // The pairs sit on both sides of a full office: level 0 fills at 2 desks and level 1 at 5. At
    // level 2 five desks do not bring the control up. The empty prices are never compared.
    for (const Case c : {Case{0, 1, false, ""}, Case{0, 2, true, "1500"}, Case{1, 4, false, ""},
                         Case{1, 5, true, "5000"}, Case{2, 5, false, ""}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", desks " + std::to_string(c.desks));
        Office o;
        for (int slot = 0; slot < c.desks; ++slot) o.Own(slot);
        o.Open(c.level);
        ASSERT_TRUE(o.Click("ShowInventory"));
        EXPECT_EQ(o.Shown("UpgradeOfficeButton"), c.shown);
        if (c.shown) {
            EXPECT_EQ(o.Text("UpgradeOfficePrice"), c.price);
        }
    }
}

// The upgrade price is a threshold and is not deducted: 1600 meets the 1500 asked and is still
// 1600 in the next office.
TEST(Inventory, UpgradeLoadsTheNextOfficeWithEverythingBoughtAndKeepsTheMoney) {
    Office o;
    o.Own(0, Office::kEquipped | Office::kHired);
    o.Own(1);
    o.SetMoney(1600);
    o.Open(0);
    ASSERT_TRUE(o.Click("ShowInventory"));
    ASSERT_TRUE(o.Click("UpgradeOffice"));
    EXPECT_EQ(o.world->ActiveSceneName(), "Office2");
    EXPECT_EQ(o.store().GetInt(Keys::Level, 0), 1);
    // The level lives both in the store and in a static, and the two must agree after the upgrade.
    EXPECT_EQ(PrefsManager::Level, 1);
    // The scene name changes with the click, but desks and money are read a frame later, once the
    // new office has run.
    o.Frames(1);
    EXPECT_EQ(o.money(), 1600);
    EXPECT_TRUE(o.desk(0).Computer->ActiveInHierarchy());
    EXPECT_TRUE(o.desk(0).Employee->ActiveInHierarchy());
    EXPECT_TRUE(o.desk(1).Node().ActiveInHierarchy());
    EXPECT_FALSE(o.desk(2).Node().ActiveInHierarchy());
}

// With 1499, one coin short of 1500, the refusal differs from that of a purchase: the shop stays
// open and no sound is played.
TEST(Inventory, UpgradeWithoutTheMoneyOnlyTellsSo) {
    Office o;
    o.Own(0);
    o.Own(1);
    o.SetMoney(1499);
    o.Open(0);
    ASSERT_TRUE(o.Click("ShowInventory"));
    o.sounds();
    const Office::Snapshot before = o.stored();
    ASSERT_TRUE(o.Click("UpgradeOffice"));
    EXPECT_EQ(o.notice(), "You Did Not Have Enough Money");
    EXPECT_EQ(o.stored(), before);
    EXPECT_EQ(o.world->ActiveSceneName(), "Office1");
    EXPECT_TRUE(o.Shown("InventorySlidingPanel"));
    EXPECT_EQ(o.sounds(), kSilent);
}

// Levels count from 0 and scene names from 1, so level 2 is Office3. A further upgrade there must
// leave both scene and store alone, although the 5000 coins were kept.
TEST(Inventory, SecondUpgradeLeadsToTheTopOffice) {
    Office o;
    for (int slot = 0; slot < 5; ++slot) o.Own(slot);
    o.SetMoney(5000);
    o.Open(1);
    o.ui().UpgradeOffice();
    o.Frames(1);
    EXPECT_EQ(o.world->ActiveSceneName(), "Office3");
    EXPECT_EQ(o.store().GetInt(Keys::Level, 0), 2);
    o.Frames(1);
    // Taken after the arrival has settled, so the comparison covers the last call alone.
    const Office::Snapshot before = o.stored();
    o.ui().UpgradeOffice();
    o.Frames(1);
    EXPECT_EQ(o.world->ActiveSceneName(), "Office3");
    EXPECT_EQ(o.stored(), before);
}

// Buys in another order than the notice lists, which shows that the list keeps chair, keyboard,
// computer and just drops what is present. Slot 0 is called "Desk 1" in the text.
TEST(Inventory, TheShopStaysOpenUntilTheDeskHasAllThreeAndSaysWhatItLacks) {
    Office o;
    o.Own(0);
    o.Open(0);
    o.ClickDesk(0);
    EXPECT_EQ(o.Text("ShopNeeds"), "Desk 1 still needs a chair, a keyboard, a computer");
    ASSERT_TRUE(o.Click("PurchaseKeyboardButton"));
    EXPECT_TRUE(o.Shown("InventorySlidingPanel"));
    EXPECT_EQ(UIManager::Lacks(o.desk(0)), "a chair, a computer");
    EXPECT_EQ(o.Text("ShopNeeds"), "Desk 1 still needs a chair, a computer");
    ASSERT_TRUE(o.Click("PurchaseChairButton"));
    EXPECT_TRUE(o.Shown("InventorySlidingPanel"));
    ASSERT_TRUE(o.Click("PurchaseComputerButton"));
    // An empty list of lacking items goes together with the shop closing by itself.
    EXPECT_EQ(UIManager::Lacks(o.desk(0)), "");
    EXPECT_FALSE(o.Shown("InventorySlidingPanel"));
    EXPECT_EQ(o.money(), 6000 - 200 - 1000 - 500);
}
