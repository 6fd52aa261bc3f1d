#include "comforts/GameSpeed.h"

#include <string>

#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "shell/SoundSettings.h"
#include "state/PrefsManager.h"

namespace df::game {

namespace {
// The pause the game made by itself when the window went out of sight, to be lifted when it is
// back; a pause of the player's own stays.
df::PerWorld<bool> autoPaused{false};
}  // namespace

void GameSpeed::Start() {
    if (!officeControls && GetWorld().Paused() && !autoPaused) Resume(GetWorld());
    Show();
}

void GameSpeed::Update() {
    df::World& world = GetWorld();
    const df::Input& input = world.GetInput();
    // Out of sight the player may never come back to it (a battery running out, a shutdown).
    if (input.FocusLost()) PrefsManager::Store().Save();
    if (input.FocusLost() && !world.Paused()) {
        world.SetPaused(true);
        autoPaused = true;
    }
    if (input.FocusGained() && autoPaused) Resume(world);
    if (officeControls && input.GetKeyDown(df::Key::Space)) TogglePause();
}

void GameSpeed::LateUpdate() {
    Show();
}

void GameSpeed::TogglePause() {
    df::World& world = GetWorld();
    if (world.Paused())
        Resume(world);
    else
        Pause(world);
    SoundSettings::Play(SoundSettings::BeepSound);
    Show();
}

void GameSpeed::CycleSpeed() {
    SetSpeed(GetWorld(), NextSpeed(GetWorld().TimeScale()));
    SoundSettings::Play(SoundSettings::BeepSound);
    Show();
}

void GameSpeed::Pause(df::World& world) {
    world.SetPaused(true);
    autoPaused = false;
    PrefsManager::Store().Save();
}

void GameSpeed::Resume(df::World& world) {
    world.SetPaused(false);
    autoPaused = false;
}

bool GameSpeed::SetSpeed(df::World& world, int speed) {
    if (speed < 1 || speed > kMaxSpeed) return false;
    world.SetTimeScale(speed);
    return true;
}

int GameSpeed::NextSpeed(int speed) {
    for (int s : kSpeeds)
        if (s > speed) return s;
    return kSpeeds[0];
}

void GameSpeed::Show() {
    const df::World& world = GetWorld();
    if (PausedIndicator && PausedIndicator->ActiveSelf() != world.Paused())
        PausedIndicator->SetActive(world.Paused());
    if (SpeedCaption) SpeedCaption->text = std::to_string(world.TimeScale()) + "x";
    if (PauseCaption) PauseCaption->text = world.Paused() ? "Resume" : "Pause";
}

}  // namespace df::game
