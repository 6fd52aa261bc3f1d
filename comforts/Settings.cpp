/*
 * Reads and writes the player's settings in the preference store and hands them on to the sound
 * sources, the canvases and the window. No value is cached here: the getters read the store on
 * each call and bring numbers into range. The setters store first and then apply, because
 * ApplyVolumes and ApplyScreen take their values back through the getters.
 */
#include "comforts/Settings.h"

#include <cmath>
#include <deque>

#include "platform/audio/Sound.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "shell/SoundSettings.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"

namespace df::game {

namespace {

float StoredShare(const std::string& key) {
    const float v = PrefsManager::GetFloat(key, Settings::kDefaultVolume);
    return std::fmin(std::fmax(v, 0.0f), 1.0f);
}

int ClampScale(int percent) {
    return percent < Settings::kMinUiScale   ? Settings::kMinUiScale
           : percent > Settings::kMaxUiScale ? Settings::kMaxUiScale
                                             : percent;
}

// NaN and the infinities are stored as the default; a finite volume is clamped into 0 to 1.
void StoreShare(const std::string& key, float volume) {
    PrefsManager::Store().SetFloat(
        key, std::isfinite(volume) ? std::fmin(std::fmax(volume, 0.0f), 1.0f) : Settings::kDefaultVolume);
    Settings::ApplyVolumes();
}

}  // namespace

float Settings::MusicVolume() {
    return StoredShare(Keys::Settings::MusicVolume);
}

float Settings::EffectsVolume() {
    return StoredShare(Keys::Settings::EffectsVolume);
}

int Settings::UiScalePercent() {
    return ClampScale(PrefsManager::Store().GetInt(Keys::Settings::UiScale, kDefaultUiScale));
}

bool Settings::Fullscreen() {
    return PrefsManager::Store().GetInt(Keys::Settings::Fullscreen, 0) != 0;
}

bool Settings::ReducedMotion() {
    // Until the player chooses, the desktop or the browser decides.
    const bool system = df::World::Exists() && df::World::Current().SystemReducedMotion();
    // The system's wish is only the default, so a stored 0 wins over a desktop that asks for less
    // motion.
    return PrefsManager::Store().GetInt(Keys::Settings::ReducedMotion, system ? 1 : 0) != 0;
}

int Settings::Quality() {
    const int quality = PrefsManager::Store().GetInt(Keys::Settings::Quality, 0);
    // Falls back to 0 rather than to the nearest choice: a stored 7 reads as 0, not 2.
    return quality >= 0 && quality <= 2 ? quality : 0;
}

void Settings::SetMusicVolume(float volume) {
    StoreShare(Keys::Settings::MusicVolume, volume);
}

void Settings::SetEffectsVolume(float volume) {
    StoreShare(Keys::Settings::EffectsVolume, volume);
}

void Settings::SetUiScalePercent(df::World& world, int percent) {
    PrefsManager::Store().SetInt(Keys::Settings::UiScale, ClampScale(percent));
    ApplyScreen(world);
}

void Settings::SetFullscreen(df::World& world, bool fullscreen) {
    PrefsManager::Store().SetInt(Keys::Settings::Fullscreen, fullscreen ? 1 : 0);
    world.RequestFullscreen(fullscreen);
}

void Settings::SetReducedMotion(bool reduced) {
    PrefsManager::Store().SetInt(Keys::Settings::ReducedMotion, reduced ? 1 : 0);
}

void Settings::SetQuality(df::World& world, int quality) {
    PrefsManager::Store().SetInt(Keys::Settings::Quality, quality >= 0 && quality <= 2 ? quality : 0);
    world.RequestQuality(Quality());
}

void Settings::ApplyVolumes() {
    // With a switch volume of 0.3 and a music volume of 0.5, music plays at 0.15. Sources that are
    // null are skipped.
    const float master = PrefsManager::GetFloat(Keys::Volume, Keys::kDefaultVolume);
    if (SoundSettings::BGSound) SoundSettings::BGSound->SetVolume(master * MusicVolume());
    const float effects = master * EffectsVolume();
    for (df::SoundSource* s :
         {SoundSettings::ColorCompleteSound, SoundSettings::SuccessSound, SoundSettings::BeepSound})
        if (s) s->SetVolume(effects);
}

void Settings::ApplyScreen(df::World& world) {
    const float scale = static_cast<float>(UiScalePercent()) / 100.0f;
    std::deque<df::SceneNode*> open;
    for (df::SceneNode* root : world.Roots()) open.push_back(root);
    // Walks the tree breadth first without asking whether a node is active, so canvases under
    // hidden nodes are scaled as well.
    while (!open.empty()) {
        df::SceneNode* n = open.front();
        open.pop_front();
        if (auto* canvas = n->GetComponent<df::Canvas>()) canvas->scaleFactor = scale;
        for (size_t i = 0; i < n->ChildCount(); ++i) open.push_back(n->Child(i));
    }
    // SetUiScalePercent comes through here too; without this test each move of the scale slider
    // would request the stored fullscreen again.
    if (!world.FullscreenAsked()) world.RequestFullscreen(Fullscreen());
    world.RequestQuality(Quality());
}

}  // namespace df::game
