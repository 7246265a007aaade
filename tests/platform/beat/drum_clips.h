#pragma once
// Synthetic drum clips for the beat detector's tests: band-limited hits at known times, so a test knows
// where every beat is and what kind it is.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/beat/beat_kind.h"

namespace Platform {
class AudioClip;
}

namespace BeatFixtures {

enum class Hit { Click, Kick, Snare, HiHat, Crash };

struct TimedHit {
  double time;
  Hit hit;
};

// Mono samples of `seconds` at `rate` holding the hits (each at full strength `gain`), with a quiet noise
// floor so that no frame is digital silence.
std::vector<float> Render(const std::vector<TimedHit>& hits, double seconds, int rate, float gain = 0.5f);
std::shared_ptr<Platform::AudioClip> MakeClip(const std::vector<TimedHit>& hits, double seconds, int rate = 44100,
                                              int channels = 1);

// Hits of one kind at a steady tempo from `start` (seconds) while before `end`.
std::vector<TimedHit> Steady(double bpm, Hit hit, double start, double end);
// A rock beat at `bpm`: kick on beats 1 and 3 of each four-beat bar, snare on 2 and 4, hi-hat on every
// off-beat eighth. `bars` bars from `start`.
std::vector<TimedHit> RockBeat(double bpm, int bars, double start = 0.5);

// The kind the detector should give a hit.
Platform::BeatKind KindOf(Hit hit);

}  // namespace BeatFixtures
