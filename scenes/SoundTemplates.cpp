#include "scenes/SoundTemplates.h"

#include "platform/audio/Sound.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/SceneNode.h"

namespace df::game {

namespace sounds {

namespace {
// One clip per sound, shared by every object made from its template and made when a device first
// needs its samples: the music is synthesised at most once per program, and never by a run that
// only records what plays.
df::Template SoundObject(const char* label, std::shared_ptr<const df::LazyClip> clip, bool music) {
    return [label, clip, music] {
        auto node = std::make_unique<df::SceneNode>(std::string(label) + "Obj");
        node->AddComponent<df::SoundSource>(label, clip, /*loop=*/music, /*playOnAwake=*/music);
        return node;
    };
}
}  // namespace

df::Template BackgroundMusic() {
    static const auto clip = std::make_shared<const df::LazyClip>(df::SoundSynth::BackgroundTune);
    return SoundObject("BGSound", clip, true);
}
df::Template Beep() {
    static const auto clip = std::make_shared<const df::LazyClip>(df::SoundSynth::Click);
    return SoundObject("BeepSound", clip, false);
}
df::Template Success() {
    static const auto clip = std::make_shared<const df::LazyClip>(df::SoundSynth::SuccessJingle);
    return SoundObject("SuccessSound", clip, false);
}
df::Template ColorComplete() {
    static const auto clip = std::make_shared<const df::LazyClip>(df::SoundSynth::Chime);
    return SoundObject("ColorCompleteSound", clip, false);
}

}  // namespace sounds

}  // namespace df::game
