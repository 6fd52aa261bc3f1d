#include "scenes/SoundTemplates.h"

#include "platform/audio/Sound.h"
#include "platform/audio/SoundSynth.h"

namespace sounds {

namespace {
// Clips are made when a template is first asked for and shared by every object made from it, so
// the music is synthesised once per program, not once per process or test.
df::Template SoundObject(const char* label, std::shared_ptr<const df::SoundClip> clip, bool music) {
    return [label, clip, music] {
        auto node = std::make_unique<df::SceneNode>(std::string(label) + "Obj");
        node->AddComponent<df::SoundSource>(label, clip, /*loop=*/music, /*playOnAwake=*/music);
        return node;
    };
}
}  // namespace

df::Template BackgroundMusic() {
    static const auto clip = df::SoundSynth::BackgroundTune();
    return SoundObject("BGSound", clip, true);
}
df::Template Beep() {
    static const auto clip = df::SoundSynth::Click();
    return SoundObject("BeepSound", clip, false);
}
df::Template Success() {
    static const auto clip = df::SoundSynth::SuccessJingle();
    return SoundObject("SuccessSound", clip, false);
}
df::Template ColorComplete() {
    static const auto clip = df::SoundSynth::Chime();
    return SoundObject("ColorCompleteSound", clip, false);
}

}  // namespace sounds
