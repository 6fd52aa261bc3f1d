/*
 * Creates the sound objects on the first Start and publishes their sources through static members,
 * which other code hands to Play. The initialized flag keeps later Starts from creating them
 * again.
 */
#include "shell/SoundSettings.h"

#include "platform/audio/Sound.h"
#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "shell/HomeScript.h"

namespace df::game {

df::PerWorld<bool> SoundSettings::initialized{false};
df::PerWorld<df::SoundSource*> SoundSettings::BGSound{nullptr};
df::PerWorld<df::SoundSource*> SoundSettings::BeepSound{nullptr};
df::PerWorld<df::SoundSource*> SoundSettings::SuccessSound{nullptr};
df::PerWorld<df::SoundSource*> SoundSettings::ColorCompleteSound{nullptr};

void SoundSettings::Start() {
    if (!initialized) {
        df::World& world = GetWorld();
        // Both targets are references, so one helper fills the member and the published source. An
        // empty template leaves both null, which Play tolerates.
        auto create = [&](const df::Template& make, df::SceneNode*& obj, df::SoundSource*& source) {
            if (!make) return;
            obj = &world.Instantiate(make, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
            source = obj->GetComponentInChildren<df::SoundSource>();
            world.DontDestroyOnLoad(*obj);
        };
        create(BGSoundTemplate, BGSoundObj, BGSound);
        create(BeepSoundTemplate, BeepSoundObj, BeepSound);
        create(SuccessSoundTemplate, SuccessSoundObj, SuccessSound);
        create(ColorCompleteSoundTemplate, ColorCompleteSoundObj, ColorCompleteSound);
        initialized = true;
    }
    // Outside the check, so each Start applies the stored volume again, and after creation, so new
    // sources exist by then.
    if (HomeScript* home = GetWorld().FindObjectOfType<HomeScript>()) home->setUpVolume();
}

void SoundSettings::Play(df::SoundSource* source) {
    if (source) source->Play();
}

}  // namespace df::game
