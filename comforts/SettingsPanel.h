#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace df {
class SceneNode;
class Slider;
class Text;
}  // namespace df

namespace df::game {

// The settings panel of the home screen and of the office: sliders for the music and effects
// volumes and the UI scale, switches for fullscreen and reduced motion. Every change is stored
// and applied at once. Opening the scene applies the stored settings. It also writes a problem
// report for the player to send us.
class SettingsPanel : public df::Behaviour {
public:
    // Long enough to read where the report went.
    static constexpr float kReportNoticeSeconds = 6.0f;

    df::SceneNode* Panel = nullptr;
    df::Slider* Music = nullptr;
    df::Slider* Effects = nullptr;
    df::Slider* UiScale = nullptr;
    df::Text* MusicValue = nullptr;
    df::Text* EffectsValue = nullptr;
    df::Text* UiScaleValue = nullptr;
    df::Text* FullscreenCaption = nullptr;
    df::Text* ReducedMotionCaption = nullptr;
    df::Text* QualityCaption = nullptr;

    void Start() override;
    // The fullscreen caption follows the screen, which may change without the toggle, and the
    // quality's what the renderer chose.
    void Update() override;

    void ShowSettings();
    void HideSettings();
    void ToggleFullscreen();
    void ToggleReducedMotion();
    // Auto, then High, then Fast, then Auto again.
    void ToggleQuality();
    // Writes a report of the session and says where it is.
    void ReportProblem();
    // The sliders' handlers.
    void MusicChanged(float volume);
    void EffectsChanged(float volume);
    void UiScaleChanged(float percent);

private:
    // The controls show the stored settings, and the fullscreen toggle what the screen shows.
    void Show();

    bool captionFullscreen_ = false;
    std::string captionQuality_;
};

}  // namespace df::game
