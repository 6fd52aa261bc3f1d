#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace df::SoundSynth {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Seconds(size_t sample) {
    return static_cast<double>(sample) / kSampleRate;
}

size_t SampleCount(double seconds) {
    return static_cast<size_t>(std::lround(seconds * kSampleRate));
}

double NoteHz(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A tone's partials: frequency ratio, loudness, and how fast it dies away (per second).
struct Partial {
    double ratio;
    double gain;
    double decay;
};

// Adds one struck note at a start sample. With wrap, the tail that runs past the end comes back in
// at the start, which is what makes a loop seamless.
void AddNote(std::vector<float>& out, size_t start, double hz, double length, double attack,
             const std::vector<Partial>& partials, double gain, bool wrap) {
    const size_t n = SampleCount(length);
    const size_t release = std::max<size_t>(1, SampleCount(std::min(0.03, length / 4)));
    for (size_t i = 0; i < n; ++i) {
        const size_t at = start + i;
        if (!wrap && at >= out.size()) break;
        const double t = Seconds(i);
        double envelope = t < attack ? t / attack : 1.0;
        // A short fade at the very end so a note never stops on a step.
        if (i + release > n) envelope *= static_cast<double>(n - i) / static_cast<double>(release);
        double value = 0.0;
        for (const Partial& p : partials)
            value += p.gain * std::exp(-p.decay * t) * std::sin(2 * kPi * hz * p.ratio * t);
        out[at % out.size()] += static_cast<float>(gain * envelope * value);
    }
}

// Scales to a peak, which also keeps every sample within -1..1.
void Normalise(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f) return;
    const float scale = peak / loudest;
    for (float& s : samples) s = std::clamp(s * scale, -1.0f, 1.0f);
}

std::shared_ptr<const SoundClip> MakeClip(const char* name, std::vector<float> samples) {
    auto clip = std::make_shared<SoundClip>();
    clip->name = name;
    clip->sampleRate = kSampleRate;
    clip->samples = std::move(samples);
    return clip;
}

}  // namespace

std::shared_ptr<const SoundClip> Click() {
    std::vector<float> samples(SampleCount(0.03), 0.0f);
    // A fixed noise seed: the click is the same on every run.
    uint32_t noise = 0x2545F491u;
    for (size_t i = 0; i < samples.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        const double white = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        const double t = Seconds(i);
        const double body = std::sin(2 * kPi * 1800.0 * t) * std::exp(-t * 160.0);
        const double tick = white * std::exp(-t * 600.0);
        const double attack = std::min(1.0, t / 0.0005);
        samples[i] = static_cast<float>(attack * (0.7 * body + 0.3 * tick));
    }
    // Fade the last millisecond to zero so the click ends cleanly.
    const size_t fade = SampleCount(0.002);
    for (size_t i = 0; i < fade; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / fade;
    Normalise(samples, 0.6f);
    return MakeClip("Click", std::move(samples));
}

std::shared_ptr<const SoundClip> SuccessJingle() {
    std::vector<float> samples(SampleCount(0.6), 0.0f);
    const std::vector<Partial> bright = {{1.0, 1.0, 4.0}, {2.0, 0.35, 7.0}, {3.0, 0.12, 10.0}};
    // C5 E5 G5 C6, each a tenth of a second after the last; the top note rings out.
    const int notes[] = {3, 7, 10, 15};
    for (int k = 0; k < 4; ++k) {
        const size_t start = SampleCount(0.1 * k);
        const double length = k == 3 ? 0.6 - 0.1 * k : 0.25;
        AddNote(samples, start, NoteHz(notes[k]), length, 0.004, bright, 1.0, false);
    }
    Normalise(samples, 0.7f);
    return MakeClip("SuccessJingle", std::move(samples));
}

std::shared_ptr<const SoundClip> BackgroundTune() {
    // Four bars of four beats at 120 beats a minute: eight seconds.
    constexpr double kBeat = 0.5;
    std::vector<float> samples(SampleCount(16 * kBeat), 0.0f);
    const std::vector<Partial> soft = {{1.0, 1.0, 1.5}, {2.0, 0.2, 3.0}};
    const std::vector<Partial> bass = {{1.0, 1.0, 0.8}, {2.0, 0.1, 2.0}};
    // C, A minor, F, G: one root a bar, two octaves down.
    const int roots[] = {-21, -24, -28, -26};
    for (int bar = 0; bar < 4; ++bar)
        AddNote(samples, SampleCount(bar * 4 * kBeat), NoteHz(roots[bar]), 4 * kBeat, 0.05, bass, 0.5, true);
    // A pentatonic line in eighth notes; -99 is a rest.
    const int melody[] = {3,  7, 10, 7, 12, 10, 7, -99, 0,  3, 7, 3, 10, 7, 3, -99,
                          -4, 0, 3,  0, 5,  3,  0, -99, -2, 3, 5, 7, 10, 7, 5, 3};
    for (int step = 0; step < 32; ++step) {
        if (melody[step] == -99) continue;
        AddNote(samples, SampleCount(step * kBeat / 2), NoteHz(melody[step]), 0.9, 0.01, soft, 0.3, true);
    }
    Normalise(samples, 0.45f);
    return MakeClip("BackgroundTune", std::move(samples));
}

std::shared_ptr<const SoundClip> Chime() {
    std::vector<float> samples(SampleCount(0.5), 0.0f);
    // A bell's partials are not whole multiples; these ratios give the familiar struck-metal colour.
    const std::vector<Partial> bell = {
        {1.0, 1.0, 6.0}, {2.76, 0.45, 9.0}, {5.40, 0.2, 14.0}, {8.93, 0.08, 20.0}};
    AddNote(samples, 0, NoteHz(7), 0.5, 0.003, bell, 1.0, false);
    Normalise(samples, 0.5f);
    return MakeClip("Chime", std::move(samples));
}

}  // namespace df::SoundSynth
