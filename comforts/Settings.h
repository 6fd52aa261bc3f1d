#pragma once

namespace df {
class World;
}

namespace df::game {

// The player's settings, each stored under a key of its own the moment it changes and applied at
// once. Stored values out of range (a hand-edited or damaged save) are read as the nearest value
// in range, and a value that is not a number as the default.
//
// The volumes scale the home screen's sound switch rather than replace it: music plays at the
// stored "Volume" times the music volume, the other three sources at "Volume" times the effects
// volume, so muting still silences everything and full volumes keep the switch's own levels.
class Settings {
public:
    static constexpr float kDefaultVolume = 1.0f;
    static constexpr int kMinUiScale = 75;  // percent
    static constexpr int kMaxUiScale = 150;
    static constexpr int kDefaultUiScale = 100;

    static float MusicVolume();
    static float EffectsVolume();
    static int UiScalePercent();
    static bool Fullscreen();
    static bool ReducedMotion();
    // The picture's quality: 0 adapts to the device, 1 high, 2 fast.
    static int Quality();

    static void SetMusicVolume(float volume);
    static void SetEffectsVolume(float volume);
    static void SetUiScalePercent(df::World& world, int percent);
    // Stores the choice and asks the window for it.
    static void SetFullscreen(df::World& world, bool fullscreen);
    static void SetReducedMotion(bool reduced);
    // Stores the choice and asks the renderer for it.
    static void SetQuality(df::World& world, int quality);

    // The four sources at the switch's volume times the settings' volumes.
    static void ApplyVolumes();
    // The UI scale to every canvas of the open scene and the persistent nodes, the stored
    // fullscreen to a world whose window has not been asked yet, and the stored quality.
    static void ApplyScreen(df::World& world);
};

}  // namespace df::game
