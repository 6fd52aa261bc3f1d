#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/HeadlessGame.h"
#include "app/HeadlessServices.h"
#include "platform/posix/FolderLock.h"
#include "platform/services/Files.h"
#include "platform/sqlite/SqlitePreferenceStore.h"

namespace {

struct TempFolder {
    std::string path;
    TempFolder() {
        char pattern[] = "/tmp/deskforge-headless-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

void OpenEmptyScene(df::World& world) {
    world.RegisterScene("HomeScene", [](df::Scene&) {});
    world.LoadSceneNow("HomeScene");
}

}  // namespace

TEST(HeadlessServices, RestartReopensTheStoreFromItsFileInTheDataFolder) {
    TempFolder temp;
    const std::string data = temp.path + "/nested/data";
    app::HeadlessGame game(app::MakeHeadlessServices(data, 7), OpenEmptyScene,
                           app::ReopenStore(app::StorePath(data)));
    game.Start();
    EXPECT_EQ(game.Process().Storage().DataFolder(), data);
    game.Process().Store().SetInt("Level", 2);
    game.Process().Store().SetString("Project_Ids:", "1,2,");
    EXPECT_TRUE(std::filesystem::exists(app::StorePath(data)));
    // Written to the file behind the running store's back: only a store opened again reads it.
    {
        df::Log other;
        df::SqlitePreferenceStore::Open(app::StorePath(data), other)->SetInt("Written", 5);
    }
    ASSERT_EQ(game.Process().Store().GetInt("Written", 0), 0);

    game.Restart();
    EXPECT_EQ(game.Process().Store().GetInt("Written", 0), 5);
    EXPECT_EQ(game.Process().Store().GetInt("Level", 0), 2);
    EXPECT_EQ(game.Process().Store().GetString("Project_Ids:", ""), "1,2,");
    EXPECT_EQ(game.World().ActiveSceneName(), "HomeScene");
    EXPECT_EQ(game.TakeLog(), std::vector<std::string>{});  // a healthy store opens quietly
}

// The data folder is one copy's at a time: a second one gets a store in memory that never touches
// the save, and the folder is free again once the first lets go (New Company moves the save
// itself, never the lock).
TEST(HeadlessServices, ASecondCopyOnTheDataFolderIsRefusedAndLeavesTheSaveAlone) {
    TempFolder temp;
    std::unique_ptr<df::FolderLock> first;
    df::Process::Services one = app::MakeHeadlessServices(temp.path, 1, &first);
    ASSERT_EQ(first->Status(), df::FolderLock::State::Held);
    one.store->SetInt("Revenue", 4321);
    one.store->Save();
    const auto saved = std::filesystem::last_write_time(app::StorePath(temp.path));

    std::unique_ptr<df::FolderLock> second;
    df::Process::Services two = app::MakeHeadlessServices(temp.path, 1, &second);
    EXPECT_EQ(second->Status(), df::FolderLock::State::Busy);
    EXPECT_EQ(two.store->GetInt("Revenue", 0), 0);
    two.store->SetInt("Revenue", 1);
    two.store->Save();
    two.store.reset();
    EXPECT_EQ(std::filesystem::last_write_time(app::StorePath(temp.path)), saved);

    std::filesystem::rename(app::StorePath(temp.path), temp.path + "/company-kept.sqlite");
    EXPECT_EQ(df::FolderLock::Take(temp.path)->Status(), df::FolderLock::State::Busy);
    first.reset();
    EXPECT_EQ(df::FolderLock::Take(temp.path)->Status(), df::FolderLock::State::Held);
}
