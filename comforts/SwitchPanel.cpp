/*
 * Sets a panel's active state and plays the beep, even when panel is null.
 */
#include "comforts/SwitchPanel.h"

#include "platform/core/SceneNode.h"
#include "shell/SoundSettings.h"

namespace df::game {

void SwitchPanel(df::SceneNode* panel, bool open) {
    if (panel) panel->SetActive(open);
    SoundSettings::Play(SoundSettings::BeepSound);
}

}  // namespace df::game
