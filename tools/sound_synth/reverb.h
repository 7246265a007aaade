#pragma once
// A small stereo room reverb (parallel damped combs into series all-passes, after Schroeder and Moorer) and a
// feedback echo, applied in place.
#include "tools/sound_synth/stereo_buffer.h"

namespace Kovo::Tools::SoundSynth {

// Mixes a reverb of the buffer into it; `room` 0..1 sets the decay, `damping` 0..1 darkens it, `wet` its level.
// The buffer grows by `tailSeconds` so the tail is not cut.
void ApplyReverb(StereoBuffer& buffer, double room, double damping, double wet, double tailSeconds);

// Adds echoes every `delaySeconds`, each `feedback` times the previous one, with the echoes alternating sides.
void ApplyEcho(StereoBuffer& buffer, double delaySeconds, double feedback, double wet);

}  // namespace Kovo::Tools::SoundSynth
