/*
 * Keeps sounds behind voice ids, on a device that records plays and in a component that owns one
 * voice. SoundSource gets its voice in Awake; until then Play does nothing and SetVolume only
 * stores the value. Each recorded play copies the source and volume of that moment, so later
 * volume changes leave it as it was.
 */
#include "platform/audio/Sound.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Process.h"

namespace df {

SoundDevice::VoiceId RecordingSoundDevice::CreateVoice(const std::string& source,
                                                       std::shared_ptr<const SoundClip>, bool) {
    voices_.push_back(Voice{source});
    // Ids are positions plus one: the first voice is 1 and sits at index 0, so 0 names no voice.
    return static_cast<VoiceId>(voices_.size());
}

SoundDevice::VoiceId RecordingSoundDevice::CreateLazyVoice(const std::string& source,
                                                           std::shared_ptr<const LazyClip>, bool loop) {
    return RecordingSoundDevice::CreateVoice(source, nullptr, loop);
}

void RecordingSoundDevice::DestroyVoice(VoiceId voice) {
    // The entry stays in the list, since erasing it would shift the ids after it.
    if (voice >= 1 && voice <= voices_.size()) voices_[voice - 1].alive = false;
}

void RecordingSoundDevice::Play(VoiceId voice) {
    if (voice >= 1 && voice <= voices_.size() && voices_[voice - 1].alive)
        plays.Add({voices_[voice - 1].source, voices_[voice - 1].volume});
}

void RecordingSoundDevice::SetVolume(VoiceId voice, float volume) {
    if (voice >= 1 && voice <= voices_.size()) voices_[voice - 1].volume = volume;
}

std::vector<RecordingSoundDevice::PlayEvent> RecordingSoundDevice::TakeNew(size_t* dropped) {
    return plays.TakeNew(dropped);
}

SoundSource::SoundSource(std::string label, std::shared_ptr<const LazyClip> clip, bool loop, bool playOnAwake)
    : label_(std::move(label)), clip_(std::move(clip)), loop_(loop), playOnAwake_(playOnAwake) {}

SoundSource::~SoundSource() {
    // A voice id means something only to the device that issued it, so a source outliving its
    // process must not use it.
    if (device_ && Process::Exists() && &Process::Current().Sound() == device_) device_->DestroyVoice(voice_);
}

void SoundSource::Awake() {
    device_ = &Process::Current().Sound();
    voice_ = device_->CreateLazyVoice(label_, clip_, loop_);
    // Must precede Play, or the first sound would ignore a volume set before Awake.
    device_->SetVolume(voice_, volume_);
    if (playOnAwake_) Play();
}

void SoundSource::Play() {
    if (device_) device_->Play(voice_);
}

void SoundSource::SetVolume(float volume) {
    // A volume comes from the store; a device given NaN or 50 plays garbage or deafens.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (device_) device_->SetVolume(voice_, volume_);
}

}  // namespace df
