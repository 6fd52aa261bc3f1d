#include "scenes/SoundTemplates.h"

#include "platform/Sound.h"
#include "platform/SoundSynth.h"

namespace sounds {

namespace {
df::Template SoundObject(const char* label, std::shared_ptr<const df::SoundClip> (*clip)(), bool music) {
    return [label, clip, music] {
        auto node = std::make_unique<df::SceneNode>(std::string(label) + "Obj");
        node->AddComponent<df::SoundSource>(label, clip(), /*loop=*/music, /*playOnAwake=*/music);
        return node;
    };
}
}  // namespace

df::Template BackgroundMusic() { return SoundObject("BGSound", df::SoundSynth::BackgroundTune, true); }
df::Template Beep() { return SoundObject("BeepSound", df::SoundSynth::Click, false); }
df::Template Success() { return SoundObject("SuccessSound", df::SoundSynth::SuccessJingle, false); }
df::Template ColorComplete() { return SoundObject("ColorCompleteSound", df::SoundSynth::Chime, false); }

}  // namespace sounds
