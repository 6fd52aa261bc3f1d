#include "platform/openal/OpenAlSoundDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace df {

namespace {

struct AlVoice {
    ALuint source = 0;
    ALuint buffer = 0;
};

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        pcm[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    return pcm;
}

}  // namespace

struct OpenAlSoundDevice::Backend {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string name;
    std::unordered_map<VoiceId, AlVoice> voices;

    ~Backend() {
        for (auto& [id, voice] : voices) Release(voice);
        if (context) {
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    static void Release(AlVoice& voice) {
        if (voice.source) {
            alSourceStop(voice.source);
            alDeleteSources(1, &voice.source);
        }
        if (voice.buffer) alDeleteBuffers(1, &voice.buffer);
        voice = {};
    }
};

std::unique_ptr<OpenAlSoundDevice> OpenAlSoundDevice::Open(const char* deviceName, std::string& why) {
    auto backend = std::make_unique<Backend>();
    backend->device = alcOpenDevice(deviceName);
    if (!backend->device) {
        why = deviceName ? std::string("no output device named \"") + deviceName + "\""
                         : "no output device answered";
        return nullptr;
    }
    backend->context = alcCreateContext(backend->device, nullptr);
    if (!backend->context || alcMakeContextCurrent(backend->context) != ALC_TRUE) {
        why = "the output device refused a context";
        return nullptr;
    }
    const ALCchar* name = alcGetString(backend->device, ALC_DEVICE_SPECIFIER);
    backend->name = name ? name : "default";
    return std::make_unique<OpenAlSoundDevice>(std::move(backend));
}

OpenAlSoundDevice::OpenAlSoundDevice(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {}

OpenAlSoundDevice::~OpenAlSoundDevice() {
    if (backend_) Select();
}

void OpenAlSoundDevice::Select() {
    if (alcGetCurrentContext() != backend_->context) alcMakeContextCurrent(backend_->context);
}

SoundDevice::VoiceId OpenAlSoundDevice::CreateVoice(const std::string& source,
                                                    std::shared_ptr<const SoundClip> clip, bool loop) {
    Select();
    const VoiceId id = RecordingSoundDevice::CreateVoice(source, clip, loop);
    AlVoice voice;
    alGetError();
    alGenSources(1, &voice.source);
    if (alGetError() != AL_NO_ERROR) return id;  // still recorded; it just plays nothing
    if (clip && !clip->samples.empty()) {
        const std::vector<int16_t> pcm = ToPcm16(clip->samples);
        alGenBuffers(1, &voice.buffer);
        if (alGetError() == AL_NO_ERROR) {
            alBufferData(voice.buffer, AL_FORMAT_MONO16, pcm.data(),
                         static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                         clip->sampleRate > 0 ? clip->sampleRate : 22050);
            if (alGetError() == AL_NO_ERROR)
                alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(voice.buffer));
        }
    }
    alSourcei(voice.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    backend_->voices[id] = voice;
    return id;
}

void OpenAlSoundDevice::DestroyVoice(VoiceId voice) {
    Select();
    RecordingSoundDevice::DestroyVoice(voice);
    auto it = backend_->voices.find(voice);
    if (it == backend_->voices.end()) return;
    Backend::Release(it->second);
    backend_->voices.erase(it);
}

void OpenAlSoundDevice::Play(VoiceId voice) {
    Select();
    RecordingSoundDevice::Play(voice);
    auto it = backend_->voices.find(voice);
    // Playing a source that is already playing starts it again from the top, as a click should.
    if (it != backend_->voices.end() && it->second.buffer) alSourcePlay(it->second.source);
}

void OpenAlSoundDevice::SetVolume(VoiceId voice, float volume) {
    Select();
    RecordingSoundDevice::SetVolume(voice, volume);
    auto it = backend_->voices.find(voice);
    if (it != backend_->voices.end())
        alSourcef(it->second.source, AL_GAIN, std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f);
}

std::string OpenAlSoundDevice::Describe() const {
    return "OpenAL: " + backend_->name;
}

std::unique_ptr<SoundDevice> OpenSoundDevice(Log& log, const char* deviceName) {
    std::string why;
    if (auto device = OpenAlSoundDevice::Open(deviceName, why)) return device;
    log.Write("sound: " + why + "; playing silently");
    return std::make_unique<RecordingSoundDevice>();
}

}  // namespace df
