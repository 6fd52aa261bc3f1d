#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace df {

// A clip of mono samples in -1..1.
struct SoundClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<float> samples;
};

// A clip made the first time something needs its samples, then kept: a device that plays nothing
// never makes it, and one that does makes each clip when it first plays, not at start-up.
class LazyClip {
public:
    explicit LazyClip(std::function<std::shared_ptr<const SoundClip>()> make) : make_(std::move(make)) {}
    explicit LazyClip(std::shared_ptr<const SoundClip> made) : made_(std::move(made)) { once_.store(true); }

    const std::shared_ptr<const SoundClip>& Get() const {
        if (!once_.load()) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!once_.load()) {
                if (make_) made_ = make_();
                once_.store(true);
            }
        }
        return made_;
    }
    bool Made() const { return once_.load(); }

private:
    std::function<std::shared_ptr<const SoundClip>()> make_;
    mutable std::shared_ptr<const SoundClip> made_;
    mutable std::mutex mutex_;
    mutable std::atomic<bool> once_{false};
};

// The audio output. Voices are created per source and played by id.
class SoundDevice {
public:
    using VoiceId = uint32_t;
    virtual ~SoundDevice() = default;
    // source: a label of the playing source, kept by recording devices.
    virtual VoiceId CreateVoice(const std::string& source, std::shared_ptr<const SoundClip> clip,
                                bool loop) = 0;
    // A voice whose clip is made when the device first needs its samples; this default makes it
    // at once.
    virtual VoiceId CreateLazyVoice(const std::string& source, std::shared_ptr<const LazyClip> clip,
                                    bool loop) {
        return CreateVoice(source, clip ? clip->Get() : nullptr, loop);
    }
    virtual void DestroyVoice(VoiceId voice) = 0;
    virtual void Play(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual std::string Describe() const = 0;
};

}  // namespace df
