/*
 * Works each setting through its control in the running game, then reads back the sounds, the
 * canvas scale, the world's requests and the captions. Other cases fill the store before the game
 * starts, to see what it makes of saved or damaged values. Tests on the fixture launch the game
 * again over the same save; the rest build a new game for each case. Settings and sounds are
 * reached through statics, so they answer for the game now running.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "comforts/Settings.h"
#include "platform/audio/Sound.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "shell/SoundSettings.h"
#include "support/SavedGame.h"

using namespace df::game;

namespace {

// A press on the slider at a share of its length, as the pointer would make it.
void SlideTo(GameWorld& g, const std::string& slider, float share) {
    // The rectangle is in screen pixels, and the tap lands at half its height. On a slider 200
    // wide that starts at x 100, a share of 0.25 taps at x 150.
    const df::Rect r = df::ScreenRect(*g.Find(slider), g.world->ScreenSize());
    g.world->Script().Tap({r.min.x + share * r.size.x, r.min.y + r.size.y * 0.5f});
    g.Frames(2);
}

float SliderValue(const GameWorld& g, const std::string& slider) {
    return g.Find(slider)->GetComponent<df::Slider>()->Value();
}

// Looks the canvas up on each call, because opening the office brings another canvas than the home
// screen's.
float CanvasScale(const GameWorld& g) {
    return g.world->FindObjectOfType<df::Canvas>()->scaleFactor;
}

struct Volumes {
    float music, effects;
};
// Takes the levels from the sounds themselves and not from the store, so a setting that is saved
// but not applied would show.
Volumes Heard() {
    return {SoundSettings::BGSound->Volume(), SoundSettings::BeepSound->Volume()};
}

}  // namespace

using SettingsTest = SavedGame;

TEST_F(SettingsTest, EachSettingIsAppliedAtOnceAndSurvivesARestart) {
    Office& g = *game;
    ASSERT_TRUE(g.Click("ShowSettings"));
    ASSERT_TRUE(g.Shown("SettingsPanel"));
    SlideTo(g, "MusicVolume", 0.5f);
    SlideTo(g, "EffectsVolume", 0.25f);
    SlideTo(g, "UiScale", 0.6f);  // 75 + 45 of the 75 between the ends
    g.Click("ToggleFullscreen");
    g.Click("ToggleReducedMotion");
    // The sliders scale the switch's own level of 0.3: 0.3 * 0.5 = 0.15 for the music, 0.3 * 0.25
    // = 0.075 for the effects.
    EXPECT_FLOAT_EQ(Heard().music, 0.15f);
    EXPECT_FLOAT_EQ(Heard().effects, 0.075f);
    EXPECT_FLOAT_EQ(CanvasScale(g), 1.2f);
    EXPECT_TRUE(g.world->FullscreenRequested());
    EXPECT_EQ(g.Text("UiScaleValue"), "120 %");
    EXPECT_EQ(g.Find("ToggleReducedMotion")->GetComponentInChildren<df::Text>()->text, "Reduced motion: On");

    Launch();
    // The reference is taken from the fixture again, since g was bound to the game before the
    // launch.
    Office& again = *game;
    EXPECT_FLOAT_EQ(SliderValue(again, "MusicVolume"), 0.5f);
    EXPECT_FLOAT_EQ(SliderValue(again, "EffectsVolume"), 0.25f);
    EXPECT_FLOAT_EQ(SliderValue(again, "UiScale"), 120.0f);
    EXPECT_FLOAT_EQ(Heard().music, 0.15f);
    EXPECT_FLOAT_EQ(Heard().effects, 0.075f);
    EXPECT_FLOAT_EQ(CanvasScale(again), 1.2f);
    EXPECT_TRUE(again.world->FullscreenRequested());
    EXPECT_TRUE(Settings::ReducedMotion());
    again.Click("StartBusiness");
    EXPECT_FLOAT_EQ(CanvasScale(again), 1.2f);  // the office's canvas too
}

// The switch and the two volumes are kept apart and multiplied. Off silences both sounds, and on
// again has to bring back the scaled levels, not the plain 0.3.
TEST(Settings, TheVolumesScaleTheSoundSwitchWhichKeepsItsRules) {
    struct Case {
        float music, effects;
        int toggles;  // of the home screen's sound switch, from no stored volume
        Volumes heard;
        const char* icon;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 0, {0.3f, 0.3f}, "volume_on"},
        {0.5f, 0.25f, 0, {0.15f, 0.075f}, "volume_on"},
        {0.5f, 0.25f, 1, {0.0f, 0.0f}, "volume_off"},
        {0.5f, 0.25f, 2, {0.15f, 0.075f}, "volume_on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggles);
        GameWorld g;
        g.Start();
        Settings::SetMusicVolume(c.music);
        Settings::SetEffectsVolume(c.effects);
        for (int i = 0; i < c.toggles; ++i) g.Click("ToggleMusic");
        EXPECT_FLOAT_EQ(Heard().music, c.heard.music);
        EXPECT_FLOAT_EQ(Heard().effects, c.heard.effects);
        EXPECT_FLOAT_EQ(SoundSettings::SuccessSound->Volume(), c.heard.effects);
        EXPECT_EQ(g.Find("VolumeIcon")->GetComponent<df::Image>()->sprite, c.icon);
        // Setting the volumes leaves this key alone. With no click it is missing and the fallback
        // of -1 comes back; off stores 0, and on again stores the plain 0.3, without the player's
        // 0.5 in it.
        EXPECT_FLOAT_EQ(g.store().GetFloat(Keys::Volume, -1.0f), c.toggles == 0   ? -1.0f
                                                                 : c.toggles == 1 ? 0.0f
                                                                                  : 0.3f);
    }
}

// Music at 7 is read as 1 and heard at 0.3, and -1 is read as 0. Not-a-number has no nearest value
// and is read as 1. The scale is held between 75 and 150 percent: 500 gives 1.5, -3 gives 0.75,
// and 95 passes unchanged.
TEST(Settings, StoredValuesOutOfRangeAreReadAsTheNearestInRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float music;
        int scale;
        float heardMusic;
        float canvas;
    };
    for (const Case& c :
         {Case{nan, 500, 0.3f, 1.5f}, Case{7.0f, -3, 0.3f, 0.75f}, Case{-1.0f, 95, 0.0f, 0.95f}}) {
        SCOPED_TRACE(c.scale);
        GameWorld g;
        g.store().SetFloat(Keys::Settings::MusicVolume, c.music);
        g.store().SetInt(Keys::Settings::UiScale, c.scale);
        g.store().SetString(Keys::Settings::Fullscreen, "yes");  // another type: the default
        g.Start();
        EXPECT_FLOAT_EQ(Heard().music, c.heardMusic);
        EXPECT_FLOAT_EQ(CanvasScale(g), c.canvas);
        EXPECT_FALSE(g.world->FullscreenRequested());
    }
}

TEST(Settings, ReducedMotionAndAPauseShowSlidingPanelsInPlaceAtOnce) {
    struct Case {
        bool reduced, paused, inPlace;
    };
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        Office o;
        // Set to false as well where the case has no reduced motion, so the player's choice
        // decides and not the system's wish.
        Settings::SetReducedMotion(c.reduced);
        o.Open(0);
        o.world->SetPaused(c.paused);
        o.Click("ShowProjects");
        // Read straight after the click, before the second of play below can bring a sliding panel
        // home to ShowPanel.
        EXPECT_EQ(o.Find("ProjectSlidingPanel")->Position() == o.ui().ShowPanel->Position(), c.inPlace)
            << c.reduced << c.paused;
        // With the pause lifted, all three cases must end in the same place, so a panel shown at
        // once must not slide on from there.
        o.world->SetPaused(false);
        o.Seconds(1.0);
        EXPECT_EQ(o.Find("ProjectSlidingPanel")->Position(), o.ui().ShowPanel->Position());
    }
}

// The toggle shows and turns what the screen shows, which a backend may have decided for the run
// (the command line's --fullscreen, a page that only a tap can change) or the browser may change.
TEST(Settings, TheFullscreenToggleFollowsTheScreenAndABackendsOwnRequest) {
    struct Case {
        const char* backend;
        bool stored, shown;
    };
    for (const Case& c : {Case{"command line", false, true}, Case{"page", true, false}}) {
        SCOPED_TRACE(c.backend);
        GameWorld g;
        g.store().SetInt(Keys::Settings::Fullscreen, c.stored ? 1 : 0);
        g.world->RequestFullscreen(c.shown);
        g.world->ReportFullscreen(c.shown);
        g.Start();
        EXPECT_EQ(g.world->FullscreenRequested(), c.shown);  // the stored setting leaves it be
        const auto caption = [&g] {
            return g.Find("ToggleFullscreen")->GetComponentInChildren<df::Text>()->text;
        };
        g.Click("ShowSettings");
        EXPECT_EQ(caption(), c.shown ? "Fullscreen: On" : "Fullscreen: Off");
        g.Click("ToggleFullscreen");
        EXPECT_EQ(g.world->FullscreenRequested(), !c.shown);
        // The click turns what the screen shows, not what is stored: with 0 stored but the screen
        // full, it stores 0 again.
        EXPECT_EQ(g.store().GetInt(Keys::Settings::Fullscreen, -1), c.shown ? 0 : 1);
        // The caption waits for the screen, then follows it, also out of fullscreen by the
        // browser's Escape.
        EXPECT_EQ(caption(), c.shown ? "Fullscreen: On" : "Fullscreen: Off");
        for (const bool shown : {!c.shown, c.shown}) {
            g.world->ReportFullscreen(shown);
            g.Frames(1);
            EXPECT_EQ(caption(), shown ? "Fullscreen: On" : "Fullscreen: Off");
        }
    }
}

// The desktop's or the browser's wish holds until the player chooses; the choice then holds
// whatever the system says.
TEST(Settings, ReducedMotionFollowsTheSystemUntilThePlayerChooses) {
    for (bool system : {false, true}) {
        SCOPED_TRACE(system ? "system asks" : "system does not ask");
        GameWorld g;
        g.world->SetSystemReducedMotion(system);
        g.Start();
        EXPECT_EQ(Settings::ReducedMotion(), system);
        // The system's wish is used without being saved, since a stored value would count as the
        // player's choice.
        EXPECT_FALSE(g.store().HasKey(Keys::Settings::ReducedMotion));
        g.Click("ShowSettings");
        g.Click("ToggleReducedMotion");
        EXPECT_EQ(Settings::ReducedMotion(), !system);
        EXPECT_EQ(g.Find("ToggleReducedMotion")->GetComponentInChildren<df::Text>()->text,
                  std::string("Reduced motion: ") + (system ? "Off" : "On"));
        g.world->SetSystemReducedMotion(!system);
        EXPECT_EQ(Settings::ReducedMotion(), !system);
    }
}

// The quality toggle turns through the three choices; the renderer's backend reads the request and
// says what it chose, which the caption then shows.
TEST_F(SettingsTest, TheQualityToggleAsksTheRendererAndShowsWhatItChose) {
    Office& g = *game;
    ASSERT_TRUE(g.Click("ShowSettings"));
    auto caption = [](Office& o) {
        return o.Find("ToggleQuality")->GetComponentInChildren<df::Text>()->text;
    };
    EXPECT_EQ(caption(g), "Quality: Auto");
    EXPECT_EQ(g.world->QualityRequested(), 0);
    // The third turn comes round from 2 to 0, and the fourth leaves 1 stored for the launch below
    // to find.
    const struct {
        int requested;
        const char* shown;
    } turns[] = {{1, "Quality: High"}, {2, "Quality: Fast"}, {0, "Quality: Auto"}, {1, "Quality: High"}};
    for (const auto& t : turns) {
        g.Click("ToggleQuality");
        EXPECT_EQ(g.world->QualityRequested(), t.requested);
        EXPECT_EQ(g.store().GetInt(Keys::Settings::Quality, -1), t.requested);
        EXPECT_EQ(caption(g), t.shown);
    }
    g.world->ReportQuality("High (4x MSAA, 3D at 100 %)");
    g.Frames(1);
    EXPECT_EQ(caption(g), "Quality: High (4x MSAA, 3D at 100 %)");

    Launch();
    EXPECT_EQ(game->world->QualityRequested(), 1);
    // 7 falls back to 0, not to the nearest choice, unlike the volumes and the scale.
    game->store().SetInt(Keys::Settings::Quality, 7);  // a damaged save: the default
    Launch();
    EXPECT_EQ(game->world->QualityRequested(), 0);
}
