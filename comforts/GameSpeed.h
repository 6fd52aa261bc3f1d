#pragma once
#include "platform/core/Behaviour.h"

namespace df {
class SceneNode;
class Text;
class World;
}  // namespace df

namespace df::game {

// Pause and speed of game time, with their controls: Space and the office HUD's pause control
// and speed control (1x, 2x, 4x). The game also pauses by itself while the window is out of the
// player's sight (focus lost, tab hidden) and carries on when it is back, unless the player had
// paused it. Time controls never touch a rule: the world's game time runs faster or stands
// still, and every timing of the rules keeps its length in game seconds.
class GameSpeed : public df::Behaviour {
public:
    static constexpr int kSpeeds[] = {1, 2, 4};
    static constexpr int kMaxSpeed = 16;

    // Shown while time stands still.
    df::SceneNode* PausedIndicator = nullptr;
    df::Text* SpeedCaption = nullptr;
    df::Text* PauseCaption = nullptr;
    // The office's controls: Space pauses and resumes. The home screen lets go of a pause the
    // player left behind in the office, since nothing there runs on game time for long.
    bool officeControls = false;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Bound to the HUD's controls.
    void TogglePause();
    void CycleSpeed();

    // For the console and the controls alike.
    static void Pause(df::World& world);
    static void Resume(df::World& world);
    // False (and nothing changes) unless 1 <= speed <= kMaxSpeed.
    static bool SetSpeed(df::World& world, int speed);
    // The speed after the given one in kSpeeds, round to the first.
    static int NextSpeed(int speed);

private:
    void Show();
};

}  // namespace df::game
