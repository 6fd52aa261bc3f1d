#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "comforts/NewCompany.h"
#include "comforts/Settings.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "support/SavedGame.h"

using namespace df::game;

namespace {

std::vector<std::string> KeptSaves(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("company-", 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

using NewCompanyTest = SavedGame;

TEST_F(NewCompanyTest, TheOldSaveStaysReadableInTheDataFolderAndTheGameStartsAfresh) {
    // A company that has done something, and a player who has set things up.
    game->store().SetInt(Keys::Revenue, 4321);
    game->store().SetString(Keys::ProjectIds, "1,");
    game->store().SetInt(Keys::Level, 1);
    Settings::SetMusicVolume(0.5f);
    game->Click("ToggleMusic");

    ASSERT_TRUE(game->Click("ShowNewCompanyPanel"));
    ASSERT_TRUE(game->Shown("NewCompanyPanel"));
    ASSERT_TRUE(game->Click("ConfirmNewCompany"));
    EXPECT_FALSE(game->Shown("NewCompanyPanel"));
    EXPECT_EQ(game->notice(), NewCompany::kStartedNotice);

    // Named after the fixed clock of the tests.
    EXPECT_EQ(KeptSaves(folder), (std::vector<std::string>{"company-2026-12-23-103000.sqlite"}));
    df::Log log;
    auto kept = df::SqlitePreferenceStore::Open((folder / "company-2026-12-23-103000.sqlite").string(), log);
    EXPECT_EQ(kept->GetInt(Keys::Revenue, 0), 4321);
    EXPECT_EQ(kept->GetString(Keys::ProjectIds, ""), "1,");
    EXPECT_EQ(kept->GetInt(Keys::Level, 0), 1);
    EXPECT_TRUE(kept->SaveProblem().empty());
    kept.reset();

    // The fresh company has only the settings, and they are still in force.
    EXPECT_FALSE(game->store().HasKey(Keys::Revenue));
    EXPECT_FALSE(game->store().HasKey(Keys::Level));
    EXPECT_EQ(game->store().GetFloat(Keys::Volume, -1.0f), 0.0f);
    EXPECT_EQ(Settings::MusicVolume(), 0.5f);
    game->Click("StartBusiness");
    EXPECT_EQ(game->world->ActiveSceneName(), "Office1");
    EXPECT_EQ(game->Text("Revenue"), "6000$");

    // A second new company in the same second keeps both, and the fresh save survives a relaunch.
    game->Click("BackButton");
    game->Click("WarningPanelYes");
    game->Frames(1);
    game->store().SetInt(Keys::Revenue, 99);
    game->Click("ShowNewCompanyPanel");
    game->Click("ConfirmNewCompany");
    EXPECT_EQ(KeptSaves(folder), (std::vector<std::string>{"company-2026-12-23-103000-2.sqlite",
                                                           "company-2026-12-23-103000.sqlite"}));
    game->store().SetInt(Keys::Revenue, 7);
    Launch();
    EXPECT_EQ(game->store().GetInt(Keys::Revenue, 0), 7);
    EXPECT_EQ(Settings::MusicVolume(), 0.5f);
}

TEST_F(NewCompanyTest, CancellingOrAStoreThatCannotKeepTheSaveChangesNothing) {
    game->store().SetInt(Keys::Revenue, 4321);
    game->Click("ShowNewCompanyPanel");
    game->Click("HideNewCompanyPanel");
    EXPECT_FALSE(game->Shown("NewCompanyPanel"));
    EXPECT_TRUE(KeptSaves(folder).empty());
    EXPECT_EQ(game->store().GetInt(Keys::Revenue, 0), 4321);

    // A save that could not be opened for writing lives in memory: there is nothing to move.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "prefs.sqlite");  // a folder where the file should be
    Launch();
    game->store().SetInt(Keys::Revenue, 4321);
    game->Click("ShowNewCompanyPanel");
    game->Click("ConfirmNewCompany");
    EXPECT_EQ(game->notice(), NewCompany::kRefusedNotice);
    EXPECT_EQ(game->store().GetInt(Keys::Revenue, 0), 4321);
    EXPECT_TRUE(KeptSaves(folder).empty());
}

TEST(NewCompany, AStoreInMemoryKeepsTheOldSaveUnderItsName) {
    GameWorld g;
    g.store().SetInt(Keys::Revenue, 5);
    g.Start();
    std::string error;
    EXPECT_EQ(NewCompany::StartFresh(error), "company-2026-12-23-103000");
    const auto& archives = static_cast<df::MemoryPreferenceStore&>(g.store()).Archives();
    ASSERT_EQ(archives.count("company-2026-12-23-103000"), 1u);
    EXPECT_EQ(std::get<int>(archives.at("company-2026-12-23-103000").at(Keys::Revenue)), 5);
    EXPECT_FALSE(g.store().HasKey(Keys::Revenue));
}
