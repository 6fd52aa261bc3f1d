#pragma once
#include <memory>

#include "platform/services/SoundDevice.h"

// The game's sounds, made from sine tones at 22050 Hz so it ships no sound files. The same call
// always gives the same samples.
namespace df::SoundSynth {

constexpr int kSampleRate = 22050;

// A short tick for button presses, about 30 ms.
std::shared_ptr<const SoundClip> Click();
// A bright rising arpeggio for a success, about 0.6 s.
std::shared_ptr<const SoundClip> SuccessJingle();
// A gentle tune of a few seconds whose end runs into its start, for looping.
std::shared_ptr<const SoundClip> BackgroundTune();
// A soft bell, about 0.5 s.
std::shared_ptr<const SoundClip> Chime();

}  // namespace df::SoundSynth
