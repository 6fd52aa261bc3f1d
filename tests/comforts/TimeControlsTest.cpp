#include <gtest/gtest.h>

#include <vector>

#include "comforts/GameSpeed.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "support/Ticks.h"

using namespace df::game;

namespace {

// An office at level 0 with both desks hired and working on one project, a staff payday on the
// way: every kind of tick has something to change in the store.
void Busy(Office& o) {
    o.store().SetString(Keys::ProjectIds, "1,");
    o.store().SetInt(Keys::ProjectNumber, 1);
    o.store().SetInt(Keys::ProjectTimeline(1), 100);
    o.store().SetInt(Keys::ProjectPrice(1), 300);
    for (int e = 0; e < 2; ++e) {
        o.Own(e, Office::kEquipped | Office::kHired);
        o.store().SetString(Keys::EmployeeProject(e), "1,");
        o.store().SetInt(Keys::EmployeeDays(e), 80);
    }
}

std::string Caption(const Office& o, const std::string& control) {
    const df::SceneNode* node = o.Find(control);
    const auto* text = node ? node->GetComponentInChildren<df::Text>() : nullptr;
    return text ? text->text : "<no caption on " + control + ">";
}

}  // namespace

TEST(TimeControls, EachSpeedChangesTheStoreTickForTickAsOneXDoes) {
    // The store after each of 120 seconds at 1x (one process at a time: the game has one).
    std::vector<Office::Snapshot> seconds;
    {
        Office one;
        Busy(one);
        one.Open(0);
        for (int second = 1; second <= 120; ++second) {
            one.Frames(60);
            seconds.push_back(one.stored());
        }
    }
    // The project was finished and the salaries paid on the way.
    EXPECT_EQ(std::get<std::string>(seconds.back().at(Keys::ProjectIds)), "");
    EXPECT_LT(std::get<int>(seconds.back().at(Keys::Revenue)), Keys::kStartingRevenue + 300);

    for (int speed : {2, 4}) {
        SCOPED_TRACE(speed);
        Office fast;
        Busy(fast);
        fast.Open(0);
        fast.world->SetTimeScale(speed);
        for (size_t second = static_cast<size_t>(speed); second <= seconds.size();
             second += static_cast<size_t>(speed)) {
            fast.Frames(60);
            ASSERT_EQ(fast.stored(), seconds[second - 1]) << "after " << second << " seconds of game time";
        }
    }
}

TEST(TimeControls, AnHourOfGameTimeAt4xTicksExactly3600TimesInAQuarterOfTheFrames) {
    // 4x takes the longest steps; 2x keeps to 1x tick for tick above, and 1x is the first hour
    // every other test of the ticks plays.
    TickedOffice o;
    o.OpenOffice(0);
    GameSpeed::SetSpeed(*o.world, 4);
    const uint64_t frames = o.world->Time().frameCount;
    o.At(3600.0);
    // An idle office loses two ranks a tick.
    EXPECT_EQ(o.store().GetInt(Keys::Ranking, 0), Keys::kStartingRanking + 2 * 3600);
    // The office opened a 1x frame ago; the rest of the hour took a quarter of the frames.
    EXPECT_EQ(o.world->Time().frameCount - frames, static_cast<uint64_t>((3600 * 60 - 1 + 3) / 4));
}

TEST(TimeControls, SpaceAndTheHudPauseTheOfficeAndNothingOfItMoves) {
    TickedOffice o;
    Busy(o);
    o.OpenOffice(0);
    o.At(10.5);
    o.world->Script().PressKey(df::Key::Space);
    o.Frames(1);
    ASSERT_TRUE(o.world->Paused());
    EXPECT_TRUE(o.Shown("PausedIndicator"));
    EXPECT_EQ(Caption(o, "TogglePause"), "Resume");
    const auto stored = o.stored();
    const glm::vec3 walker = o.desk(0).Employee->Position();
    const glm::vec3 other = o.desk(1).Employee->Position();
    o.Frames(60 * 60);
    EXPECT_EQ(o.stored(), stored);
    EXPECT_EQ(o.desk(0).Employee->Position(), walker);
    EXPECT_EQ(o.desk(1).Employee->Position(), other);

    ASSERT_TRUE(o.Click("TogglePause"));
    EXPECT_FALSE(o.world->Paused());
    EXPECT_FALSE(o.Shown("PausedIndicator"));
    const int worked = o.store().GetInt(Keys::ProjectCurrentTimeline(1), 0);
    o.At(11.0);  // the tick due at 11 s of game time comes at 11 s, the pause not counted
    EXPECT_EQ(o.store().GetInt(Keys::ProjectCurrentTimeline(1), 0), worked + 2);

    std::vector<std::string> captions;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(o.Click("CycleSpeed"));
        captions.push_back(Caption(o, "CycleSpeed") + "=" + std::to_string(o.world->TimeScale()));
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"2x=2", "4x=4", "1x=1"}));
}

TEST(TimeControls, LosingTheWindowPausesUntilItIsBackButAPlayersPauseStays) {
    Office o;
    o.Open(0);
    o.world->Script().Focus(false);
    o.Frames(1);
    EXPECT_TRUE(o.world->Paused());
    EXPECT_TRUE(o.Shown("PausedIndicator"));
    o.world->Script().Focus(true);
    o.Frames(1);
    EXPECT_FALSE(o.world->Paused());

    o.Click("TogglePause");
    o.world->Script().Focus(false);
    o.world->Script().Focus(true);
    o.Frames(2);
    EXPECT_TRUE(o.world->Paused());

    // Back on the home screen a pause left behind in the office is lifted.
    o.Click("BackButton");
    o.Click("WarningPanelYes");
    o.Frames(1);
    EXPECT_EQ(o.world->ActiveSceneName(), "HomeScene");
    EXPECT_FALSE(o.world->Paused());
    EXPECT_FALSE(o.Shown("PausedIndicator"));
}

namespace {
struct SaveCountingStore : df::MemoryPreferenceStore {
    int* saves;
    explicit SaveCountingStore(int* counter) : saves(counter) {}
    void Save() override { ++*saves; }
};
}  // namespace

// Where play stops is where a player expects it kept: a pause and a window out of sight (even one
// already paused) ask the store to sync.
TEST(TimeControls, PausingAndLosingTheWindowSaveAtOnce) {
    int saves = 0;
    Office o(df::MakeTestServices(1, std::make_unique<SaveCountingStore>(&saves)));
    o.Open(0);
    o.Frames(2);
    int before = saves;
    o.Click("TogglePause");
    EXPECT_EQ(saves, before + 1);
    before = saves;
    o.world->Script().Focus(false);
    o.Frames(1);
    EXPECT_EQ(saves, before + 1);
    before = saves;
    o.world->Script().Focus(true);
    o.Frames(2);
    EXPECT_EQ(saves, before);
}
