#pragma once
#include <memory>
#include <string>

#include "platform/audio/Sound.h"
#include "platform/core/Log.h"

namespace df {

struct AlVoice;

// Sound through OpenAL Soft: one source and one buffer per voice. It remembers every play as the
// silent device does, so a game with sound can be inspected the same way as one without.
class OpenAlSoundDevice final : public RecordingSoundDevice {
public:
    // Opens the named output device (the system's default when null); null when none answers.
    // why: receives the reason on failure.
    static std::unique_ptr<OpenAlSoundDevice> Open(const char* deviceName, std::string& why);
    ~OpenAlSoundDevice() override;
    OpenAlSoundDevice(const OpenAlSoundDevice&) = delete;
    OpenAlSoundDevice& operator=(const OpenAlSoundDevice&) = delete;

    VoiceId CreateVoice(const std::string& source, std::shared_ptr<const SoundClip> clip, bool loop) override;
    VoiceId CreateLazyVoice(const std::string& source, std::shared_ptr<const LazyClip> clip,
                            bool loop) override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    std::string Describe() const override;

    // The OpenAL handles; only Open can make one.
    struct Backend;
    explicit OpenAlSoundDevice(std::unique_ptr<Backend> backend);

private:
    // OpenAL calls act on the current context; another device may have made its own current.
    void Select();
    void Load(AlVoice& voice);
    std::unique_ptr<Backend> backend_;
};

// The game's sound output: OpenAL on the default device, or, when no device opens (no sound card,
// a CI machine), a silent device and one line in the log saying so.
// deviceName: a particular OpenAL device instead of the default.
std::unique_ptr<SoundDevice> OpenSoundDevice(Log& log, const char* deviceName = nullptr);

}  // namespace df
