#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Context.h"
#include "platform/core/Template.h"

namespace df {
class SoundSource;
class SceneNode;
}  // namespace df

namespace df::game {

// Creates the game's four sound sources once per process from templates, keeps them across scene
// loads and publishes them to every other part of the game.
class SoundSettings : public df::Behaviour {
public:
    static df::PerWorld<bool> initialized;
    static df::PerWorld<df::SoundSource*> BGSound;
    static df::PerWorld<df::SoundSource*> BeepSound;
    static df::PerWorld<df::SoundSource*> SuccessSound;
    static df::PerWorld<df::SoundSource*> ColorCompleteSound;

    df::Template BGSoundTemplate;
    df::Template BeepSoundTemplate;
    df::Template SuccessSoundTemplate;
    df::Template ColorCompleteSoundTemplate;

    df::SceneNode* BGSoundObj = nullptr;
    df::SceneNode* BeepSoundObj = nullptr;
    df::SceneNode* SuccessSoundObj = nullptr;
    df::SceneNode* ColorCompleteSoundObj = nullptr;

    void Start() override;

    // Plays a source when it exists; scenes opened without the home screen (tests) have none.
    static void Play(df::SoundSource* source);
};

}  // namespace df::game
