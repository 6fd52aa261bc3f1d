/*
 * Starts a new company by archiving the current save and carrying the player's settings over into
 * the store. The confirm handler closes its panel, runs StartFresh and tells the player the
 * outcome, judging success by whether an archive location came back.
 */
#include "comforts/NewCompany.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "comforts/Settings.h"
#include "comforts/SwitchPanel.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "shell/SoundSettings.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"
#include "ui/Toast.h"

namespace df::game {

namespace {

// The settings are stored as floats and ints; each is carried over under its own type.
struct Carried {
    // Holds pointers to the key strings in Keys, not copies; the values themselves are copied.
    std::vector<std::pair<const std::string*, float>> floats;
    std::vector<std::pair<const std::string*, int>> ints;
};

Carried TakeSettings(const df::PreferenceStore& store) {
    using Type = df::PreferenceStore::Type;
    Carried c;
    for (const std::string* key :
         {&Keys::Volume, &Keys::Settings::MusicVolume, &Keys::Settings::EffectsVolume,
          &Keys::Settings::UiScale, &Keys::Settings::Fullscreen, &Keys::Settings::ReducedMotion,
          &Keys::Settings::Quality}) {
        // A setting that is absent or stored as another type is not carried over, so its key is
        // not written back.
        const auto type = store.TypeOf(*key);
        if (type == Type::Float) c.floats.emplace_back(key, store.GetFloat(*key, 0.0f));
        if (type == Type::Int) c.ints.emplace_back(key, store.GetInt(*key, 0));
    }
    return c;
}

constexpr float kNoticeSeconds = 3.0f;

}  // namespace

void NewCompany::ShowNewCompanyPanel() {
    SwitchPanel(ConfirmPanel, true);
}

void NewCompany::HideNewCompanyPanel() {
    SwitchPanel(ConfirmPanel, false);
}

void NewCompany::ConfirmNewCompany() {
    if (ConfirmPanel) ConfirmPanel->SetActive(false);
    std::string error;
    const std::string where = StartFresh(error);
    if (where.empty()) {
        Toast::ShowNotice(kRefusedNotice, kNoticeSeconds);
        SoundSettings::Play(SoundSettings::BeepSound);
        return;
    }
    Toast::ShowNotice(kStartedNotice, kNoticeSeconds);
    SoundSettings::Play(SoundSettings::SuccessSound);
}

std::string NewCompany::StartFresh(std::string& error) {
    df::PreferenceStore& store = PrefsManager::Store();
    // Has to come before Archive, because these values are written back into the store afterwards.
    const Carried settings = TakeSettings(store);
    const df::PreferenceStore::Archived archived = store.Archive(ArchiveName());
    // An empty location means the archive failed: nothing is written back, and the empty result
    // makes the caller show the refusal.
    if (archived.where.empty()) {
        error = archived.error;
        df::LogLine("New company refused: " + error);
        return {};
    }
    for (const auto& [key, value] : settings.floats) store.SetFloat(*key, value);
    for (const auto& [key, value] : settings.ints) store.SetInt(*key, value);
    Settings::ApplyVolumes();
    df::LogLine("New company; the old save is kept as " + archived.where);
    return archived.where;
}

// Zero padding makes names sort by time: 7:05:03 on 9 April 2031 gives
// "company-2031-04-09-070503". Two calls within one second give the same name.
std::string NewCompany::ArchiveName() {
    const df::LocalDateTime t = df::Process::Current().Time().Now();
    char name[64];
    std::snprintf(name, sizeof name, "company-%04d-%02d-%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return name;
}

}  // namespace df::game
