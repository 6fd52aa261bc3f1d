/*
 * Connects the settings controls to the stored settings. Each handler changes a setting through
 * Settings and then calls Show, which reads everything back, so the controls display what was
 * really stored after clamping. Update calls Show as well when the screen or the renderer no
 * longer matches the captions.
 */
#include "comforts/SettingsPanel.h"

#include <cmath>
#include <string>

#include "comforts/Settings.h"
#include "comforts/SwitchPanel.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/services/ProblemReporter.h"
#include "platform/ui/Ui.h"
#include "shell/SoundSettings.h"
#include "ui/Toast.h"

namespace df::game {

namespace {
// Rounds instead of cutting off: 0.756 shows as 76 %, where a plain cast would give 75 %.
std::string Percent(float share) {
    return std::to_string(static_cast<int>(std::lround(share * 100.0f))) + " %";
}
}  // namespace

void SettingsPanel::Start() {
    Settings::ApplyScreen(GetWorld());
    Show();
}

void SettingsPanel::Update() {
    // Show records both values it is compared with here, so one change leads to one refresh, not
    // one per frame.
    if (GetWorld().FullscreenShown() != captionFullscreen_ || GetWorld().QualityShown() != captionQuality_)
        Show();
}

void SettingsPanel::ShowSettings() {
    // Refreshed before the panel opens, so it appears with current values.
    Show();
    SwitchPanel(Panel, true);
}

void SettingsPanel::HideSettings() {
    SwitchPanel(Panel, false);
}

void SettingsPanel::ToggleFullscreen() {
    // From what the player sees: a window that the command line made fullscreen, or a page the
    // browser's Escape took out of it, turns the other way from what is there.
    Settings::SetFullscreen(GetWorld(), !GetWorld().FullscreenShown());
    SoundSettings::Play(SoundSettings::BeepSound);
    Show();
}

void SettingsPanel::ToggleReducedMotion() {
    Settings::SetReducedMotion(!Settings::ReducedMotion());
    SoundSettings::Play(SoundSettings::BeepSound);
    Show();
}

void SettingsPanel::ToggleQuality() {
    // Steps 0, 1, 2 and back to 0, since (2 + 1) % 3 is 0.
    Settings::SetQuality(GetWorld(), (Settings::Quality() + 1) % 3);
    SoundSettings::Play(SoundSettings::BeepSound);
    Show();
}

void SettingsPanel::ReportProblem() {
    SoundSettings::Play(SoundSettings::BeepSound);
    Toast::ShowNotice(df::ProblemReporter::ReportForPlayer(), kReportNoticeSeconds);
}

void SettingsPanel::MusicChanged(float volume) {
    Settings::SetMusicVolume(volume);
    Show();
}

void SettingsPanel::EffectsChanged(float volume) {
    Settings::SetEffectsVolume(volume);
    Show();
}

void SettingsPanel::UiScaleChanged(float percent) {
    // The slider gives a float; 99.6 becomes 100 before Settings clamps it.
    Settings::SetUiScalePercent(GetWorld(), static_cast<int>(std::lround(percent)));
    Show();
}

void SettingsPanel::Show() {
    // Set without notifying, because the sliders' handlers store the value and call Show again.
    if (Music) Music->SetValueWithoutNotify(Settings::MusicVolume());
    if (Effects) Effects->SetValueWithoutNotify(Settings::EffectsVolume());
    if (UiScale) UiScale->SetValueWithoutNotify(static_cast<float>(Settings::UiScalePercent()));
    if (MusicValue) MusicValue->text = Percent(Settings::MusicVolume());
    if (EffectsValue) EffectsValue->text = Percent(Settings::EffectsVolume());
    if (UiScaleValue) UiScaleValue->text = std::to_string(Settings::UiScalePercent()) + " %";
    // Recorded even when there is no caption; otherwise Update would see a difference every frame
    // and keep calling Show.
    captionFullscreen_ = GetWorld().FullscreenShown();
    if (FullscreenCaption)
        FullscreenCaption->text = std::string("Fullscreen: ") + (captionFullscreen_ ? "On" : "Off");
    // What the renderer chose once it has drawn with the choice; the choice alone without one.
    static const char* const kQualities[] = {"Auto", "High", "Fast"};
    captionQuality_ = GetWorld().QualityShown();
    // Settings::Quality() stays within 0 to 2, which keeps the index inside the three names.
    if (QualityCaption)
        QualityCaption->text = std::string("Quality: ") +
                               (captionQuality_.empty() ? kQualities[Settings::Quality()] : captionQuality_);
    if (ReducedMotionCaption)
        ReducedMotionCaption->text =
            std::string("Reduced motion: ") + (Settings::ReducedMotion() ? "On" : "Off");
}

}  // namespace df::game
