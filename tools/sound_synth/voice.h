#pragma once
// One synthesised voice: an oscillator (sine, triangle, saw, square or noise, optionally several detuned copies)
// with a pitch sweep, vibrato, frequency modulation, an ADSR envelope and a swept resonant filter.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/sound_synth/stereo_buffer.h"

namespace Kovo::Tools::SoundSynth {

struct VoiceSpec {
  std::string wave = "sine";   // sine, triangle, saw, square, noise
  double start = 0;            // seconds from the start of the sound
  double duration = 0.2;       // seconds the note is held (the release follows)
  double frequency = 440;      // Hz at the start
  double frequencyEnd = 0;     // Hz at the end of the sweep; 0 keeps the start frequency
  double sweepTime = 0;        // seconds of the sweep; 0 sweeps over the held time
  double attack = 0.005, decay = 0.05, sustain = 0.8, release = 0.1;  // seconds, except sustain (level 0..1)
  double gain = 0.5;
  double pan = 0;              // -1 left .. 1 right
  int unison = 1;              // detuned copies
  double detuneCents = 0;      // spread of the copies
  double pulseWidth = 0.5;     // square duty cycle
  double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
  double fmRatio = 0, fmIndex = 0;           // modulator frequency ratio and depth (sine carrier only)
  std::string filter;          // "", lowpass, highpass, bandpass
  double cutoff = 8000, cutoffEnd = 0;       // Hz; cutoffEnd 0 keeps the cutoff
  double resonance = 0.7;      // filter Q
  uint32_t seed = 1;           // noise seed, so renders are reproducible
};

// Reads a voice from JSON; unknown keys are an error (they are usually typos). `defaults` gives the values of
// keys the object leaves out. Throws std::invalid_argument naming the bad key.
VoiceSpec ParseVoice(const nlohmann::json& object, const VoiceSpec& defaults = VoiceSpec());

// Adds the voice into `out` (growing it as needed) and returns the frame after its last sample.
size_t RenderVoice(const VoiceSpec& voice, StereoBuffer& out);

}  // namespace Kovo::Tools::SoundSynth
