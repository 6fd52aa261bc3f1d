/*
 * Drives the home screen's buttons and its start-up work. Start prepares the store link that Rate
 * later opens and creates the ads object once; the button handlers then act on stored preferences
 * or hand over to links and sharing, and end with a beep, except for the music switch. That switch
 * writes the stored volume and lets setUpVolume apply it and pick the icon.
 */
#include "shell/HomeScript.h"
#include "platform/ui/Input.h"

#include <string>

#include "comforts/Settings.h"
#include "platform/audio/Sound.h"
#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/services/Links.h"
#include "platform/ui/Ui.h"
#include "shell/CheckFacebookAppInstall.h"
#include "shell/ShareUpdated.h"
#include "shell/SoundSettings.h"
#include "state/GlobalValues.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"
#include "ui/Toast.h"

namespace df::game {

df::PerWorld<bool> HomeScript::isAdsInit{false};

namespace {

float StoredVolume() {
    return PrefsManager::GetFloat(Keys::Volume, Keys::kDefaultVolume);
}
}  // namespace

void HomeScript::Start() {
    GlobalValues::RateUSLink = GlobalValues::StorePage("https://");
    if (!isAdsInit) {
        // An unset template creates nothing, yet the flag below is still set, so later visits to
        // this screen do not try again.
        if (AdsTemplate) {
            df::SceneNode& ads = GetWorld().Instantiate(AdsTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
            GetWorld().DontDestroyOnLoad(ads);
        }
        isAdsInit = true;
    }
    // A player whose saves cannot be written hears it on the first screen they see.
    Toast::TellIfSavesFail();
}

void HomeScript::Update() {
    if (GetWorld().GetInput().GetKeyDown(df::Key::Escape)) df::Process::Current().Quit();
}

void HomeScript::StartBusiness() {
    // The level is copied from the saved office level first, since the check and the scene lookup
    // below both read it.
    PrefsManager::Level = PrefsManager::Get_OfficeLevel();
    df::LogLine("Level " + std::to_string(PrefsManager::Level));
    static const char* const kOffices[] = {"Office1", "Office2", "Office3"};
    // The bounds match the three entries of kOffices; for any other level no scene is requested.
    if (PrefsManager::Level >= 0 && PrefsManager::Level <= 2)
        GetWorld().LoadScene(kOffices[PrefsManager::Level]);
    SoundSettings::Play(SoundSettings::BeepSound);
}

void HomeScript::Rate() {
    df::Process::Current().Links().Open(GlobalValues::RateUSLink);
    SoundSettings::Play(SoundSettings::BeepSound);
}

void HomeScript::Like() {
    // The app and the browser need different addresses, so the link depends on whether the app is
    // there.
    const bool hasApp = CheckFacebookAppInstall::checkPackageAppIsPresent("com.facebook.katana");
    df::Process::Current().Links().Open(hasApp ? GlobalValues::fb : GlobalValues::facebook);
    SoundSettings::Play(SoundSettings::BeepSound);
}

void HomeScript::Share(const df::Texture* icon) {
    // Without a ShareUpdated in the world only the beep is heard.
    if (ShareUpdated* share = GetWorld().FindObjectOfType<ShareUpdated>())
        share->ShareScreenshotWithText(icon);
    SoundSettings::Play(SoundSettings::BeepSound);
}

void HomeScript::ToggleMusic() {
    // Switches between zero and the default. Any stored value other than the default, zero
    // included, goes to the default.
    PrefsManager::Store().SetFloat(Keys::Volume,
                                   StoredVolume() == Keys::kDefaultVolume ? 0.0f : Keys::kDefaultVolume);
    setUpVolume();
}

void HomeScript::setUpVolume() {
    const float volume = StoredVolume();
    // The stored volume, times the player's music and effects volumes (both whole by default).
    Settings::ApplyVolumes();
    // Uses the same comparison as ToggleMusic, so the icon and the next press agree.
    if (VolumeIcon) VolumeIcon->sprite = Icons[volume == Keys::kDefaultVolume ? 1 : 0];
}

}  // namespace df::game
