/*
 * Plays the game through the Office harness, mostly by clicking buttons by name, and checks the
 * home screen: its sounds and links, the stored level and volume, the way back from an office,
 * quitting, and the notices about the save. Tests that need stored values write them before Start.
 * Results are read from scene nodes, from the static sources in SoundSettings, from Toast::current
 * and from the harness's records. sounds() and TakeNew() hand over only what came since their last
 * call, so where they are called decides what a check covers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "shell/HomeScript.h"
#include "shell/SoundSettings.h"
#include "state/GlobalValues.h"
#include "state/PrefsManager.h"
#include "support/Office.h"
#include "ui/Toast.h"

using namespace df::game;

namespace {

// GoogleTest builds a new fixture for each test, so g always begins with a store of its own.
// Volumes reads the static SoundSettings pointers rather than g.
struct Home : ::testing::Test {
    Office g;
    std::string Icon() { return g.Find("VolumeIcon")->GetComponent<df::Image>()->sprite; }
    std::vector<float> Volumes() {
        std::vector<float> v;
        // A missing source gives -1, which no expected volume equals, so the comparison fails
        // instead of following a null pointer.
        for (df::SoundSource* s : {SoundSettings::BGSound, SoundSettings::BeepSound,
                                   SoundSettings::SuccessSound, SoundSettings::ColorCompleteSound})
            v.push_back(s ? s->Volume() : -1.0f);
        return v;
    }
    // Looks only at the direct children of the persistent root, where objects that outlive a
    // change of scene are kept.
    int Count(const std::string& name) {
        int n = 0;
        df::SceneNode& keep = g.world->PersistentRoot();
        for (size_t i = 0; i < keep.ChildCount(); ++i) n += keep.Child(i)->Name() == name;
        return n;
    }
};

}  // namespace

TEST_F(Home, AFreshStartShowsTheHomeScreenWithMusicAndTheStoreLink) {
    g.Start();
    EXPECT_EQ(g.world->ActiveSceneName(), "HomeScene");
    EXPECT_EQ(g.sounds(), (std::vector<std::string>{"BGSound"}));
    EXPECT_EQ(Volumes(), std::vector<float>(4, 0.3f));
    EXPECT_EQ(Icon(), "volume_on");
    EXPECT_EQ(GlobalValues::RateUSLink, GlobalValues::StorePage("https://"));
    ASSERT_TRUE(g.Click("Rate"));
    EXPECT_EQ(g.links().opened.All(), (std::vector<std::string>{GlobalValues::RateUSLink}));
    ASSERT_TRUE(g.Click("Like"));
    EXPECT_EQ(g.links().opened.back(), GlobalValues::facebook);
    EXPECT_EQ(g.sounds(), (std::vector<std::string>{"BeepSound", "BeepSound"}));
}

TEST_F(Home, TheSoundSwitchTogglesBetweenOffAndTheOneVolume) {
    g.Start();
    ASSERT_TRUE(g.Click("ToggleMusic"));
    // The fallback of -1 tells a stored 0 from a volume that was never written.
    EXPECT_EQ(g.store().GetFloat(Keys::Volume, -1), 0.0f);
    EXPECT_EQ(Volumes(), std::vector<float>(4, 0.0f));
    EXPECT_EQ(Icon(), "volume_off");
    ASSERT_TRUE(g.Click("ToggleMusic"));
    EXPECT_EQ(g.store().GetFloat(Keys::Volume, -1), 0.3f);
    EXPECT_EQ(Icon(), "volume_on");

    Office other;
    // A stored 0.5 is neither of the switch's two values: it shows as off, and the next click goes
    // to 0.3, not to 0.
    other.store().SetFloat(Keys::Volume, 0.5f);
    other.Start();
    EXPECT_EQ(other.Find("VolumeIcon")->GetComponent<df::Image>()->sprite, "volume_off");
    ASSERT_TRUE(other.Click("ToggleMusic"));
    EXPECT_EQ(other.store().GetFloat(Keys::Volume, -1), 0.3f);
}

TEST_F(Home, StartOpensTheOfficeOfTheStoredLevel) {
    struct Case {
        int stored;
        int level;
        const char* scene;
    };
    // A level the game never writes is bad stored data: the nearest office opens, and the run says
    // so once.
    for (const Case c :
         {Case{0, 0, "Office1"}, Case{1, 1, "Office2"}, Case{2, 2, "Office3"}, Case{3, 2, "Office3"},
          Case{7, 2, "Office3"}, Case{-1, 0, "Office1"}, Case{INT_MIN, 0, "Office1"}}) {
        Office office;
        office.store().SetInt(Keys::Level, c.stored);
        office.Start();
        // Drops the lines and sounds of the start, so the checks below see only what the click on
        // StartBusiness brings.
        office.log().TakeNew();
        office.sounds();
        ASSERT_TRUE(office.Click("StartBusiness"));
        EXPECT_EQ(office.world->ActiveSceneName(), c.scene) << c.stored;
        EXPECT_EQ(PrefsManager::Level, c.level);
        // A stored 7 expects the line about the bad level and then "Level 2"; a stored 1 expects
        // "Level 1" alone.
        std::vector<std::string> expected{"Level " + std::to_string(c.level)};
        if (c.stored != c.level)
            expected.insert(expected.begin(), "Stored office level " + std::to_string(c.stored) +
                                                  " is not 0, 1 or 2; opening level " +
                                                  std::to_string(c.level));
        const std::vector<std::string> lines = office.log().TakeNew();
        // Only the leading lines are compared, since others may follow. The size is asserted first
        // because the iterator below would otherwise run past the end.
        ASSERT_GE(lines.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())),
                  expected);
        EXPECT_EQ(office.sounds(), (std::vector<std::string>{"BeepSound"}));

        ASSERT_TRUE(office.Click("BackButton"));
        ASSERT_TRUE(office.Click("WarningPanelYes"));
        office.log().TakeNew();
        // A second start in the same run: a repeated complaint would come before the level line
        // and so be the front one.
        ASSERT_TRUE(office.Click("StartBusiness"));
        EXPECT_EQ(office.log().TakeNew().front(), "Level " + std::to_string(c.level)) << "told once";
    }
}

TEST_F(Home, AStoredVolumeReachesTheSourcesWithinZeroToOne) {
    struct Case {
        float stored;
        float heard;
    };
    // A volume that is not a finite number reads as missing, that is the one "sound on" volume.
    for (const Case c :
         {Case{NAN, 0.3f}, Case{INFINITY, 0.3f}, Case{50.0f, 1.0f}, Case{-3.0f, 0.0f}, Case{0.7f, 0.7f}}) {
        Office office;
        office.store().SetFloat(Keys::Volume, c.stored);
        office.Start();
        for (df::SoundSource* s : {SoundSettings::BGSound, SoundSettings::BeepSound,
                                   SoundSettings::SuccessSound, SoundSettings::ColorCompleteSound})
            EXPECT_EQ(s->Volume(), c.heard) << c.stored;
        // The click plays a sound, which puts an entry in plays to compare with what the sources
        // themselves report.
        ASSERT_TRUE(office.Click("Rate"));
        EXPECT_EQ(office.sound().plays.back().volume, c.heard) << c.stored;  // what the device got
    }
}

TEST_F(Home, ComingBackCreatesNoSecondSetOfSoundsOrAdsAndReappliesTheVolume) {
    g.Start();
    g.Click("ToggleMusic");
    g.Click("StartBusiness");
    // The two clicks above go unchecked; this label shows that the office really opened before the
    // way back is tried.
    EXPECT_EQ(g.Text("Revenue"), "6000$");
    ASSERT_TRUE(g.Click("BackButton"));
    ASSERT_TRUE(g.Click("WarningPanelYes"));
    EXPECT_EQ(g.world->ActiveSceneName(), "HomeScene");
    // These objects stay under the persistent root while scenes change, so a home scene that made
    // them on each load would now count 2.
    EXPECT_EQ(Count("BGSoundObj"), 1);
    EXPECT_EQ(Count("BeepSoundObj"), 1);
    EXPECT_EQ(Count("Ads"), 1);
    EXPECT_EQ(Count("Toast"), 1);
    EXPECT_EQ(Icon(), "volume_off");
    EXPECT_EQ(Volumes(), std::vector<float>(4, 0.0f));
}

TEST_F(Home, EscapeClosesWhatIsOpenFirstAndOnlyThenQuits) {
    g.Start();
    ASSERT_TRUE(g.Click("ShowSettings"));
    ASSERT_TRUE(g.Click("ShowNewCompanyPanel"));
    // The panel opened last closes first. Each press gets a frame of its own, and only the third,
    // with both panels shut, may ask to quit.
    for (const char* closed : {"NewCompanyPanel", "SettingsPanel"}) {
        SCOPED_TRACE(closed);
        g.world->Script().PressKey(df::Key::Escape);
        g.Frames(1);
        EXPECT_FALSE(g.Find(closed)->ActiveInHierarchy());
        EXPECT_FALSE(g.process->QuitRequested());
    }
    g.world->Script().PressKey(df::Key::Escape);
    g.Frames(1);
    EXPECT_TRUE(g.process->QuitRequested());
}

TEST_F(Home, AWriteSurvivesARestart) {
    g.Start();
    // Switching the sound off is a telling write: if it were lost, the restarted game would fall
    // back to 0.3 and volume_on.
    g.Click("ToggleMusic");
    g.Restart();
    g.Start();
    EXPECT_EQ(Icon(), "volume_off");
    EXPECT_EQ(Volumes(), std::vector<float>(4, 0.0f));
}

namespace {
// A store whose writes last only for this run, as when the save folder cannot be written.
struct UnsavedStore : df::MemoryPreferenceStore {
    // A text that is not empty is what marks the store as unable to save; the player's notice is a
    // fixed one and does not quote it.
    std::string SaveProblem() const override { return "the folder is read-only"; }
};
// No toast, no label and a blank label all read as an empty string, so tests can compare without
// checking for null.
std::string Notice() {
    return Toast::current && Toast::current->toast_Text ? Toast::current->toast_Text->text : "";
}
}  // namespace

TEST(HomeSaves, ThePlayerIsToldOnceARunWhenNothingWillBeSaved) {
    // The counterpart first: a store that can save gives no notice.
    Office saving;
    saving.Start();
    saving.Frames(1);
    EXPECT_EQ(Notice(), "");

    Office g(df::MakeTestServices(1, std::make_unique<UnsavedStore>()));
    g.Start();
    g.Frames(1);
    EXPECT_EQ(Notice(), HomeScript::kSavesFailNotice);
    // Not again on the way back home in the same run.
    g.Seconds(10);
    g.Click("StartBusiness");
    ASSERT_TRUE(g.Click("BackButton"));
    ASSERT_TRUE(g.Click("WarningPanelYes"));
    g.Frames(1);
    EXPECT_EQ(g.world->ActiveSceneName(), "HomeScene");
    ASSERT_NE(Toast::current->_canvasGroup, nullptr);
    // The alpha is checked and not the text, which may still hold the earlier notice; the ten
    // seconds above gave that one time to fade.
    EXPECT_EQ(Toast::current->_canvasGroup->alpha, 0.0f);
}

TEST_F(Home, ARunThatOnlyRecordsSoundMakesNoClipUntilItsSamplesAreAskedFor) {
    g.Start();
    g.Click("StartBusiness");
    g.Frames(2);
    const std::vector<df::SoundSource*> sources{SoundSettings::BGSound, SoundSettings::BeepSound,
                                                SoundSettings::SuccessSound,
                                                SoundSettings::ColorCompleteSound};
    // This loop must come before the one that calls Clip, since asking for a clip is what makes
    // it.
    for (df::SoundSource* s : sources) {
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->ClipMade()) << s->Label();
    }
    // The music and the click's beep were both played, so their sources had no clip even though
    // they had been used.
    EXPECT_EQ(g.sounds(), std::vector<std::string>({"BGSound", "BeepSound"}));
    for (df::SoundSource* s : sources) {
        ASSERT_NE(s->Clip(), nullptr) << s->Label();
        EXPECT_GT(s->Clip()->samples.size(), 500u) << s->Label();
        EXPECT_TRUE(s->ClipMade());
    }
}

namespace {
// A store that reports what opening it had to mend, as the test sets it.
struct RepairedStore : df::MemoryPreferenceStore {
    // Returned by value each time it is asked for, so a test can change the counts while the game
    // runs.
    Repairs repairs;
    Repairs Repaired() const override { return repairs; }
};
}  // namespace

TEST(HomeSaves, ThePlayerIsToldWhatOfADamagedSaveCameBackAndHowManyValuesWereReset) {
    auto owned = std::make_unique<RepairedStore>();
    // Taken before ownership moves into the services; the pointer is good only while g lives.
    RepairedStore* store = owned.get();
    store->repairs.salvaged = true;
    store->repairs.kept = 1465;
    store->repairs.lost = 3;
    Office g(df::MakeTestServices(1, std::move(owned)));
    g.Start();
    g.Frames(1);
    EXPECT_EQ(Notice(), "The save was damaged: 1465 entries recovered, 3 lost");
    g.Seconds(Toast::kSaveRepairedNoticeSeconds + 1);
    EXPECT_EQ(Toast::current->_canvasGroup->alpha, 0.0f);

    // Values read as their defaults over two frames of a scene's start: one notice names them all.
    store->repairs.reset = 1;
    g.Frames(1);
    store->repairs.reset = 3;
    g.Frames(1);
    EXPECT_EQ(Toast::current->_canvasGroup->alpha, 0.0f);
    // The count went from 0 to 1 to 3 over the last two frames and the toast stayed hidden. On
    // this frame it stands still at 3, and the notice comes; shown at the first change, it would
    // have said 1.
    g.Frames(1);
    EXPECT_EQ(Notice(), "3 saved values could not be read and were reset");
    g.Seconds(Toast::kSaveRepairedNoticeSeconds + 1);
    EXPECT_EQ(Toast::current->_canvasGroup->alpha, 0.0f);
}

TEST(HomeSaves, TheRepairNoticeSaysWhatCameBack) {
    const struct {
        bool salvaged;
        size_t kept, lost;
        // Whether the number lost is exact. When false, 203 becomes "at least 203" and 0 becomes
        // "some may be lost".
        bool counted;
        size_t reset;
        const char* notice;
    } cases[] = {
        {false, 0, 0, true, 0, ""},
        {true, 1, 0, true, 0, "The save was damaged: 1 entry recovered, 0 lost"},
        {true, 40, 203, false, 0, "The save was damaged: 40 entries recovered, at least 203 lost"},
        {true, 400, 0, false, 0, "The save was damaged: 400 entries recovered, some may be lost"},
        {false, 0, 0, true, 1, "1 saved value could not be read and was reset"},
        {true, 0, 7, true, 2,
         "The save was damaged: 0 entries recovered, 7 lost; 2 saved values could not be read and were "
         "reset"},
    };
    // The rows cover each half of the notice alone, both joined by a semicolon, neither, and the
    // singular wording for a count of 1.
    for (const auto& c : cases)
        EXPECT_EQ(Toast::RepairedNotice(c.salvaged, c.kept, c.lost, c.counted, c.reset), c.notice);
}
