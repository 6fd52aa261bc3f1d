/*
 * Plays voices through OpenAL while the base class keeps its record of them. Open builds a Backend
 * holding the device and its context; a voice gets its source when it is created and its buffer
 * from Load at its first Play. Each call on a voice makes this device's context current with
 * Select, passes the call to the recorder, then looks the id up in the backend's map. An id
 * missing from that map, such as one whose source could not be made, is recorded but silent.
 * OpenSoundDevice returns the plain recorder when Open fails.
 */
#include "platform/openal/OpenAlSoundDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <unordered_map>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace df {

namespace {

#ifndef __EMSCRIPTEN__
void Quietly(const char*, int, const char*, int, const char*, ...) {}
#endif

// OpenAL and the ALSA library below it report every device they fail to open on standard error,
// a screenful on a machine without sound. The game says it once, in its own words, instead. A
// player who sets ALSOFT_LOGLEVEL still gets OpenAL's own lines.
void QuietSoundLibraries() {
#ifndef __EMSCRIPTEN__
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAL loads libasound itself; loaded first, the same library takes the quiet handler.
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        // Without this symbol the library keeps its own handler. The handle stays open, so the
        // library remains loaded with the quiet handler set.
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&Quietly);
    }
#endif
}

}  // namespace

struct AlVoice {
    ALuint source = 0;
    // Stays 0 until Load makes one; Play starts the source only when this is set.
    ALuint buffer = 0;
    // Made and loaded into the buffer at the voice's first play.
    std::shared_ptr<const LazyClip> pending;
};

namespace {

// Scales [-1, 1] to 16 bits and rounds: 1.0 gives 32767, -1.0 gives -32767, 0.5 gives 16384.
// Louder samples are clamped first, since they would not fit in 16 bits. NaN and infinities become
// silence, because clamp passes a NaN on and lround has no defined result for it.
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

    // Tears down in order of dependence: voices while their context still exists, then the
    // context, no longer current by then, then the device. Null handles are skipped, so a Backend
    // that Open gave up on halfway cleans up here too.
    ~Backend() {
        for (auto& [id, voice] : voices) Release(voice);
        if (context) {
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // The source goes before the buffer, because OpenAL refuses to delete a buffer still attached
    // to a source. Resetting the voice also drops a clip that was never loaded.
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
    QuietSoundLibraries();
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
    // The Backend deletes its sources and buffers in whichever context is current, so it has to be
    // this one before backend_ is destroyed.
    if (backend_) Select();
}

void OpenAlSoundDevice::Select() {
    if (alcGetCurrentContext() != backend_->context) alcMakeContextCurrent(backend_->context);
}

SoundDevice::VoiceId OpenAlSoundDevice::CreateVoice(const std::string& source,
                                                    std::shared_ptr<const SoundClip> clip, bool loop) {
    return CreateLazyVoice(source, std::make_shared<const LazyClip>(std::move(clip)), loop);
}

SoundDevice::VoiceId OpenAlSoundDevice::CreateLazyVoice(const std::string& source,
                                                        std::shared_ptr<const LazyClip> clip, bool loop) {
    Select();
    // The qualified call matters: a virtual one would reach this class's CreateVoice, which calls
    // back here without end.
    const VoiceId id = RecordingSoundDevice::CreateVoice(source, nullptr, loop);
    AlVoice voice;
    // OpenAL holds an error until it is read, so an old one is cleared first; otherwise the check
    // below could blame this call for it.
    alGetError();
    alGenSources(1, &voice.source);
    if (alGetError() != AL_NO_ERROR) return id;  // still recorded; it just plays nothing
    alSourcei(voice.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    voice.pending = std::move(clip);
    backend_->voices[id] = voice;
    return id;
}

// Moving pending out leaves it null, so Play tries to load a voice once, whether or not that
// works. A missing or empty clip leaves the buffer at 0.
void OpenAlSoundDevice::Load(AlVoice& voice) {
    const std::shared_ptr<const LazyClip> lazy = std::move(voice.pending);
    const SoundClip* clip = lazy ? lazy->Get().get() : nullptr;
    if (!clip || clip->samples.empty()) return;
    const std::vector<int16_t> pcm = ToPcm16(clip->samples);
    alGetError();
    alGenBuffers(1, &voice.buffer);
    if (alGetError() != AL_NO_ERROR) return;
    // The size is in bytes: 22050 samples take 44100. OpenAL copies the data, so pcm may go when
    // this returns. A sample rate of 0 or less is replaced by 22050.
    alBufferData(voice.buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 clip->sampleRate > 0 ? clip->sampleRate : 22050);
    if (alGetError() == AL_NO_ERROR) alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(voice.buffer));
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
    if (it == backend_->voices.end()) return;
    if (it->second.pending) Load(it->second);
    // Playing a source that is already playing starts it again from the top, as a click should.
    if (it->second.buffer) alSourcePlay(it->second.source);
}

// The recorder gets the volume as given; OpenAL gets it with negative and non-finite values turned
// to 0, since a negative gain is an error there. Gain belongs to the source, so it can be set
// before the first Play has loaded a buffer.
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
    const std::string line = "sound: " + why + "; playing silently";
    log.Write(line);
#ifndef __EMSCRIPTEN__
    std::cerr << "deskforge: " << line << "\n";
#endif
    return std::make_unique<RecordingSoundDevice>();
}

}  // namespace df
