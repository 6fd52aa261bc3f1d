#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/HeadlessGame.h"
#include "app/HeadlessServices.h"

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
    const df::PreferenceStore* before = &game.Process().Store();
    EXPECT_TRUE(std::filesystem::exists(app::StorePath(data)));

    game.Restart();
    EXPECT_NE(&game.Process().Store(), before);
    EXPECT_EQ(game.Process().Store().GetInt("Level", 0), 2);
    EXPECT_EQ(game.Process().Store().GetString("Project_Ids:", ""), "1,2,");
    EXPECT_EQ(game.World().ActiveSceneName(), "HomeScene");
    EXPECT_EQ(game.TakeLog(), std::vector<std::string>{});  // a healthy store opens quietly
}
