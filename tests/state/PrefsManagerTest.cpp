/*
 * Checks the static PrefsManager accessors, the id lists and the GlobalValues helpers against a
 * new store for each test. Those functions take no store argument; the fixture's process supplies
 * it, so a value written through one side is read back through the other. Many keys are spelled
 * out as text rather than taken from Keys, which pins the stored names: renaming one would lose
 * the values already saved under it. Defaults passed to the store are often chosen to differ from
 * the expected value, so a missing key shows up as a failure.
 */
#include <gtest/gtest.h>

#include "platform/core/Process.h"
#include "platform/fake/TestServices.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "state/GlobalValues.h"
#include "state/IdList.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"

using namespace df::game;

namespace {

// The member order matters: store refers into process, so process has to be built first and
// destroyed last.
struct PrefsTest : ::testing::Test {
    df::Process process{df::MakeTestServices(7)};
    df::PreferenceStore& store = process.Store();
};

}  // namespace

TEST_F(PrefsTest, AnEmptyStoreGivesTheStartingCompany) {
    EXPECT_EQ(PrefsManager::Level, 1);  // process state, before anything read the store
    EXPECT_EQ(PrefsManager::GetRanking(), 65565);
    EXPECT_EQ(PrefsManager::GetValue(), 0);
    EXPECT_EQ(PrefsManager::Get_OfficeLevel(), 0);
    // -1 means never stored. It differs from the 0 that removing an employee writes.
    EXPECT_EQ(PrefsManager::Get_DeskID(0), -1);
    EXPECT_EQ(PrefsManager::Get_Employee_Id(0), -1);
    EXPECT_EQ(PrefsManager::GetEmployeeDays(0), 1);
    EXPECT_EQ(PrefsManager::GetProjectPrice(5), 30);
    EXPECT_EQ(PrefsManager::Get_Current_Projects_count(), 0);
    EXPECT_EQ(GlobalValues::RateUSLink, "");
}

TEST_F(PrefsTest, RankingAndValueStepWithinTheirBounds) {
    PrefsManager::UpgradeRanking();
    // A better ranking is a smaller number, so an upgrade counts down from 65565.
    EXPECT_EQ(store.GetInt("Ranking", 0), 65564);
    // 1 is the best rank: 2 steps to it, and 1 stays put.
    for (int start : {2, 1}) {
        store.SetInt("Ranking", start);
        PrefsManager::UpgradeRanking();
        EXPECT_EQ(store.GetInt("Ranking", 0), 1);
    }
    PrefsManager::DowngradeValue();
    // The -5 default shows that the lower bound 0 was really written and not just read back as a
    // default.
    EXPECT_EQ(store.GetInt("Value", -5), 0);
    // 3 goes up to 4, then down to 3 and 2.
    store.SetInt("Value", 3);
    PrefsManager::UpgradeValue();
    PrefsManager::DowngradeValue();
    PrefsManager::DowngradeValue();
    EXPECT_EQ(PrefsManager::GetValue(), 2);
    // A counter at the top of the int range stays there instead of wrapping negative.
    store.SetInt("Ranking", INT32_MAX);
    PrefsManager::DowngradeRanking();
    EXPECT_EQ(PrefsManager::GetRanking(), INT32_MAX);
}

TEST_F(PrefsTest, AddProjectHandsOutTheNextIdWithPriceAndTimeline) {
    PrefsManager::AddProject();
    // The new id is the stored project number plus one, and that id becomes the new number and the
    // list's next entry.
    EXPECT_EQ(store.GetInt("ProjectNumber", 0), 1);
    EXPECT_EQ(store.GetString("Project_Ids:", "x"), "1,");
    const int price = store.GetInt("ProjectPrice:1", 0);
    const int timeline = store.GetInt("Project:1 timeline", 0);
    EXPECT_GE(price, 200);
    EXPECT_LE(price, 349);
    EXPECT_GE(timeline, 100);
    EXPECT_LE(timeline, 499);
    // Progress has no key until the first timeline update, which counts from 0 to 1.
    EXPECT_FALSE(store.HasKey("Project:1 current_timeline"));
    PrefsManager::AddProject();
    EXPECT_EQ(PrefsManager::Get_Current_Projects_Id(), "1,2,");
    PrefsManager::UpdateProjectTimeline(2);
    EXPECT_EQ(PrefsManager::Get_Current_Timeline(2), 1);
}

TEST_F(PrefsTest, ListEditsCompareWholeEntries) {
    struct Case {
        const char* stored;
        const char* remove;
        const char* expected;
    };
    // Removing 7 must not touch 17 or 27, and it takes out repeated entries together. The last
    // case removes an id that is not there, yet the list is still rewritten without its empty
    // entry.
    for (const Case& c : {Case{"17,7,27,", "7", "17,27,"}, Case{"7,", "7", ""}, Case{"7,7,3,", "7", "3,"},
                          Case{"3,,5,", "9", "3,5,"}}) {
        store.SetString("Project_Ids:", c.stored);
        PrefsManager::Remove_Project_id(c.remove);
        EXPECT_EQ(store.GetString("Project_Ids:", "?"), c.expected) << c.stored;
    }
    // The cast relies on the test services supplying a MemoryPreferenceStore.
    df::MemoryPreferenceStore& memory = static_cast<df::MemoryPreferenceStore&>(store);
    memory.Clear();
    PrefsManager::Remove_Project_id("7");
    EXPECT_FALSE(store.HasKey("Project_Ids:"));  // nothing is written for an empty list

    // Adding does not look for duplicates, so the same project can be listed twice; one removal
    // clears both.
    PrefsManager::AddEmployeeProject(2, 5);
    PrefsManager::AddEmployeeProject(2, 5);
    EXPECT_EQ(PrefsManager::GetEmployeeProject(2), "5,5,");
    PrefsManager::Remove_Employee_Project_id(2, "5");
    EXPECT_EQ(PrefsManager::GetEmployeeProject(2), "");
}

TEST_F(PrefsTest, CountsSkipEmptyAndDamagedEntries) {
    // Text, negative ids and numbers too large for an int are skipped without spoiling their
    // neighbours: "4,x,7," counts 2. "07" and "7" together count once.
    for (auto [list, count] :
         {std::pair{"", 0}, {"3,,5,", 2}, {"4,x,7,", 2}, {"-1,2,", 1}, {"99999999999,1,", 1}, {"07,7,", 1}}) {
        store.SetString("Project_Ids:", list);
        EXPECT_EQ(PrefsManager::Get_Current_Projects_count(), count) << list;
    }
    // The trailing comma yields an empty last piece, which code walking the pieces has to expect.
    EXPECT_EQ(IdList::Split("4,7,"), (std::vector<std::string>{"4", "7", ""}));
    EXPECT_EQ(IdList::Parse("12"), 12);
    // The whole entry must be a number: a leading blank or an empty entry gives no value.
    EXPECT_FALSE(IdList::Parse(" 12"));
    EXPECT_FALSE(IdList::Parse(""));
}

TEST_F(PrefsTest, DaysAndEmployeeFlags) {
    PrefsManager::UpdateEmployeeDays(3);
    // A missing day count reads as 1, so the first update stores 2. After a reset to 0 the same
    // update gives 1.
    EXPECT_EQ(store.GetInt("Employee3,Days:", 0), 2);
    PrefsManager::ResetEmployeeDays(3);
    PrefsManager::UpdateEmployeeDays(3);
    EXPECT_EQ(PrefsManager::GetEmployeeDays(3), 1);
    PrefsManager::Set_Employee_Id(1);
    EXPECT_EQ(PrefsManager::Get_Employee_Id(1), 1);
    PrefsManager::Remove_Employee_Id(1);
    EXPECT_EQ(PrefsManager::Get_Employee_Id(1), 0);
    PrefsManager::Set_DeskID(4);
    PrefsManager::Set_Chair_Id(4);
    PrefsManager::Set_Keyboard_Id(4);
    PrefsManager::Set_Computer_Id(4);
    for (const char* key : {"Desk_Id:4", "Chair_Id:4", "Keyboard_Id:4", "Computer_Id:4"})
        EXPECT_EQ(store.GetInt(key, -1), 1) << key;
    PrefsManager::UpgradeOfficeLevel();
    EXPECT_EQ(PrefsManager::Get_OfficeLevel(), 1);
    EXPECT_EQ(PrefsManager::Level, 1);  // the upgrade leaves the static level alone
}

TEST_F(PrefsTest, AValueOfTheWrongTypeReadsAsTheDefault) {
    // Reads do not convert between types: the text "2" is not taken as level 2, nor the float 10
    // as revenue, so both give their defaults.
    store.SetString("Level", "2");
    store.SetFloat("Revenue", 10.0f);
    EXPECT_EQ(PrefsManager::Get_OfficeLevel(), 0);
    EXPECT_EQ(store.GetInt("Revenue", Keys::kStartingRevenue), 6000);
}

TEST_F(PrefsTest, GlobalValuesLinksAndRateCounter) {
    EXPECT_EQ(GlobalValues::StorePage("https://"),
              "https://" + GlobalValues::StoreWebHost +
                  "/store/apps/details?id=" + GlobalValues::PackageIdentifier);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(GlobalValues::fb.rfind("fb://page/", 0), 0u);
    EXPECT_EQ(GlobalValues::RateCount(), 0);
    GlobalValues::SetRateCount(4);
    EXPECT_EQ(store.GetInt("RateCount", 0), 4);
}
