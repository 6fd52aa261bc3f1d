#include <gtest/gtest.h>

#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "shell/HomeScript.h"
#include "shell/SoundSettings.h"
#include "state/GlobalValues.h"
#include "state/PrefsManager.h"
#include "support/Office.h"
#include "ui/Toast.h"

namespace {

struct Home : ::testing::Test {
    Office g;
    std::string Icon() { return g.Find("VolumeIcon")->GetComponent<df::Image>()->sprite; }
    std::vector<float> Volumes() {
        std::vector<float> v;
        for (df::SoundSource* s : {SoundSettings::BGSound, SoundSettings::BeepSound,
                                   SoundSettings::SuccessSound, SoundSettings::ColorCompleteSound})
            v.push_back(s ? s->Volume() : -1.0f);
        return v;
    }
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
    EXPECT_EQ(g.links().opened, (std::vector<std::string>{GlobalValues::RateUSLink}));
    ASSERT_TRUE(g.Click("Like"));
    EXPECT_EQ(g.links().opened.back(), GlobalValues::facebook);
    EXPECT_EQ(g.sounds(), (std::vector<std::string>{"BeepSound", "BeepSound"}));
}

TEST_F(Home, TheSoundSwitchTogglesBetweenOffAndTheOneVolume) {
    g.Start();
    ASSERT_TRUE(g.Click("ToggleMusic"));
    EXPECT_EQ(g.store().GetFloat(Keys::Volume, -1), 0.0f);
    EXPECT_EQ(Volumes(), std::vector<float>(4, 0.0f));
    EXPECT_EQ(Icon(), "volume_off");
    ASSERT_TRUE(g.Click("ToggleMusic"));
    EXPECT_EQ(g.store().GetFloat(Keys::Volume, -1), 0.3f);
    EXPECT_EQ(Icon(), "volume_on");

    Office other;
    other.store().SetFloat(Keys::Volume, 0.5f);
    other.Start();
    EXPECT_EQ(other.Find("VolumeIcon")->GetComponent<df::Image>()->sprite, "volume_off");
    ASSERT_TRUE(other.Click("ToggleMusic"));
    EXPECT_EQ(other.store().GetFloat(Keys::Volume, -1), 0.3f);
}

TEST_F(Home, StartOpensTheOfficeOfTheStoredLevel) {
    struct Case {
        int level;
        const char* scene;
    };
    for (const Case c : {Case{0, "Office1"}, Case{1, "Office2"}, Case{2, "Office3"}, Case{3, "HomeScene"},
                         Case{-1, "HomeScene"}}) {
        Office office;
        office.store().SetInt(Keys::Level, c.level);
        office.Start();
        office.log().TakeNew();
        office.sounds();
        ASSERT_TRUE(office.Click("StartBusiness"));
        EXPECT_EQ(office.world->ActiveSceneName(), c.scene) << c.level;
        EXPECT_EQ(PrefsManager::Level, c.level);
        EXPECT_EQ(office.log().TakeNew().front(), "Level " + std::to_string(c.level));
        EXPECT_EQ(office.sounds(), (std::vector<std::string>{"BeepSound"}));
    }
}

TEST_F(Home, ComingBackCreatesNoSecondSetOfSoundsOrAdsAndReappliesTheVolume) {
    g.Start();
    g.Click("ToggleMusic");
    g.Click("StartBusiness");
    EXPECT_EQ(g.Text("Revenue"), "6000$");
    ASSERT_TRUE(g.Click("BackButton"));
    ASSERT_TRUE(g.Click("WarningPanelYes"));
    EXPECT_EQ(g.world->ActiveSceneName(), "HomeScene");
    EXPECT_EQ(Count("BGSoundObj"), 1);
    EXPECT_EQ(Count("BeepSoundObj"), 1);
    EXPECT_EQ(Count("Ads"), 1);
    EXPECT_EQ(Count("Toast"), 1);
    EXPECT_EQ(Icon(), "volume_off");
    EXPECT_EQ(Volumes(), std::vector<float>(4, 0.0f));
}

TEST_F(Home, EscapeOnTheHomeScreenQuits) {
    g.Start();
    g.world->Script().PressKey(df::Key::Escape);
    g.Frames(1);
    EXPECT_TRUE(g.process->QuitRequested());
}

TEST_F(Home, AWriteSurvivesARestart) {
    g.Start();
    g.Click("ToggleMusic");
    g.Restart();
    g.Start();
    EXPECT_EQ(Icon(), "volume_off");
    EXPECT_EQ(Volumes(), std::vector<float>(4, 0.0f));
}

namespace {
// A store whose writes last only for this run, as when the save folder cannot be written.
struct UnsavedStore : df::MemoryPreferenceStore {
    std::string SaveProblem() const override { return "the folder is read-only"; }
};
std::string Notice() {
    return Toast::current && Toast::current->toast_Text ? Toast::current->toast_Text->text : "";
}
}  // namespace

TEST(HomeSaves, ThePlayerIsToldOnceARunWhenNothingWillBeSaved) {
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
    EXPECT_EQ(Toast::current->_canvasGroup->alpha, 0.0f);
}

TEST_F(Home, ARunThatOnlyRecordsSoundMakesNoClipUntilItsSamplesAreAskedFor) {
    g.Start();
    g.Click("StartBusiness");
    g.Frames(2);
    const std::vector<df::SoundSource*> sources{SoundSettings::BGSound, SoundSettings::BeepSound,
                                                SoundSettings::SuccessSound,
                                                SoundSettings::ColorCompleteSound};
    for (df::SoundSource* s : sources) {
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->ClipMade()) << s->Label();
    }
    EXPECT_EQ(g.sounds(), std::vector<std::string>({"BGSound", "BeepSound"}));
    for (df::SoundSource* s : sources) {
        ASSERT_NE(s->Clip(), nullptr) << s->Label();
        EXPECT_GT(s->Clip()->samples.size(), 500u) << s->Label();
        EXPECT_TRUE(s->ClipMade());
    }
}
