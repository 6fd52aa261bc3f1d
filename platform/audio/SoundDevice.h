#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace df {

// A clip of mono samples in -1..1.
struct SoundClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<float> samples;
};

// The audio output. Voices are created per source and played by id.
class SoundDevice {
public:
    using VoiceId = uint32_t;
    virtual ~SoundDevice() = default;
    // source: a label of the playing source, kept by recording devices.
    virtual VoiceId CreateVoice(const std::string& source, std::shared_ptr<const SoundClip> clip,
                                bool loop) = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    virtual void Play(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual std::string Describe() const = 0;
};

}  // namespace df
