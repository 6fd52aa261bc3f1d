#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Record.h"
#include "platform/services/SoundDevice.h"

namespace df {

// A device that plays nothing and remembers the plays: which source, at what volume (the newest
// kKept of them).
class RecordingSoundDevice : public SoundDevice {
public:
    struct PlayEvent {
        std::string source;
        float volume;
    };
    VoiceId CreateVoice(const std::string& source, std::shared_ptr<const SoundClip> clip, bool loop) override;
    // Records without making the clip: nothing is heard, so nothing needs its samples.
    VoiceId CreateLazyVoice(const std::string& source, std::shared_ptr<const LazyClip> clip,
                            bool loop) override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    std::string Describe() const override { return "silent"; }

    static constexpr size_t kKept = 10000;
    Record<PlayEvent> plays{kKept};
    // Plays since the previous call; dropped (when given) receives how many more the bound let go.
    std::vector<PlayEvent> TakeNew(size_t* dropped = nullptr);

private:
    struct Voice {
        std::string source;
        float volume = 1.0f;
        bool alive = true;
    };
    std::vector<Voice> voices_;
};

// An audio player of one clip on a node, with play and volume.
class SoundSource : public Behaviour {
public:
    // label: the name the source is known by (the field that holds it), e.g. "BeepSound".
    SoundSource(std::string label, std::shared_ptr<const LazyClip> clip, bool loop = false,
                bool playOnAwake = false);
    ~SoundSource() override;

    void Play();
    // Kept within 0 to 1; NaN is silence.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    const std::string& Label() const { return label_; }
    // Makes the clip when no device has needed it yet.
    const SoundClip* Clip() const { return clip_ ? clip_->Get().get() : nullptr; }
    bool ClipMade() const { return clip_ && clip_->Made(); }
    bool Loops() const { return loop_; }

    void Awake() override;

private:
    SoundDevice* device_ = nullptr;
    SoundDevice::VoiceId voice_ = 0;
    std::string label_;
    std::shared_ptr<const LazyClip> clip_;
    bool loop_;
    bool playOnAwake_;
    float volume_ = 1.0f;
};

}  // namespace df
