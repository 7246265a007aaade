// A hit inside a chord that still rings is no note of its own, while a hit that stands out over the chord is:
// the measure, and Hard's off-beats over a held chord.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/beat/beat_envelope.h"
#include "platform/beat/beat_finder.h"
#include "platform/beat/beat_frames.h"
#include "tests/platform/beat/drum_clips.h"

using namespace Platform;
using namespace BeatFixtures;

namespace {

constexpr int kRate = 44100;
constexpr double kBpm = 110, kBeat = 60.0 / kBpm, kStart = 0.5;
constexpr int kBars = 16;

// Adds a chord of three tones (MIDI notes) held from `from` to `to` seconds, with short fades. Each tone has the
// overtones of a plucked string, up to the presence band where a guitar's chord rings.
void AddChord(std::vector<float>& mono, std::array<int, 3> notes, double from, double to) {
  const auto first = static_cast<size_t>(from * kRate), last = std::min(mono.size(), static_cast<size_t>(to * kRate));
  for (int note : notes) {
    const double hz = 440.0 * std::pow(2.0, (note - 69) / 12.0);
    for (size_t i = first; i < last; ++i) {
      const double t = static_cast<double>(i - first) / kRate, left = static_cast<double>(last - i) / kRate;
      const double fade = std::min({1.0, t / 0.005, left / 0.005});
      double value = 0;
      for (int overtone = 1; overtone <= 12; ++overtone) value += std::sin(2 * std::numbers::pi * hz * overtone * t) / overtone;
      mono[i] += static_cast<float>(0.04 * fade * value);
    }
  }
}

bool Near(const std::vector<double>& times, double time) {
  return std::any_of(times.begin(), times.end(), [&](double t) { return std::abs(t - time) < 0.015; });
}

}  // namespace

TEST(RiseOverRinging, AHitOverASoundStillRingingRisesLittleAndOneAfterADecayOrSilenceMuch) {
  // Level curves in dB, one value a frame; the point is frame 10, what rings is looked for from 6 frames before
  // it to 1 before, the attack up to 2 after.
  struct Case {
    const char* what;
    std::vector<float> levels;
    float lowest, highest;
  } cases[] = {
      {"a chord ringing on, slowly decaying, with a soft hit", {-20, -20, -20, -20, -20, -21, -21, -21, -22, -22, -21, -21, -22}, 0.5f, 1.5f},
      {"a muted chug, then a new attack", {-20, -20, -20, -20, -20, -40, -40, -40, -40, -40, -15, -14, -20}, 25.0f, 27.0f},
      {"silence, then a hit", {-90, -90, -90, -90, -90, -90, -90, -90, -90, -90, -30, -30, -30}, 59.0f, 61.0f},
      {"a flat sound", std::vector<float>(13, -30.0f), -0.01f, 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float rise = RiseOverRinging(c.levels, 10, 6, 1, 2);
    EXPECT_GE(rise, c.lowest);
    EXPECT_LE(rise, c.highest);
  }
  // Points near or past the ends look only at what there is: at the start, the first value is what rang before.
  const std::vector<float> ramp = {-40, -30, -20};
  EXPECT_FLOAT_EQ(RiseOverRinging(ramp, 0, 6, 1, 2), 20.0f);
  EXPECT_FLOAT_EQ(RiseOverRinging(ramp, 2, 6, 1, 2), 20.0f);
  EXPECT_FLOAT_EQ(RiseOverRinging(ramp, 50, 6, 1, 2), 0.0f);
  EXPECT_FLOAT_EQ(RiseOverRinging({}, 3, 6, 1, 2), 0.0f);
}

TEST(HeldChords, AnOffBeatInsideAChordThatStillRingsIsNoNoteOfItsOwn) {
  // A chord held through the clip, a kick on every beat, and a snare on every off-beat eighth: loud on the
  // first off-beat of each pair, so soft on the second that it hardly lifts the ringing chord.
  const double seconds = kStart + (kBars + 1) * 4 * kBeat;
  std::vector<TimedHit> kicks, loud, soft;
  for (int beat = 0; beat < kBars * 4; ++beat) {
    const double t = kStart + beat * kBeat;
    kicks.push_back({t, Hit::Kick});
    (beat % 2 == 0 ? loud : soft).push_back({t + kBeat / 2, Hit::Snare});
  }
  std::vector<float> mono = Render(kicks, seconds, kRate);
  const std::vector<float> loudHits = Render(loud, seconds, kRate, 0.5f), softHits = Render(soft, seconds, kRate, 0.006f);
  for (size_t i = 0; i < mono.size(); ++i) mono[i] += loudHits[i] + softHits[i];
  AddChord(mono, {60, 64, 67}, 0.1, seconds - 0.1);

  auto offBeatsFound = [&](float riseDb) {
    BeatDetectorSettings settings;
    settings.gridStepBeats = 0.5f;
    settings.offbeatRiseDb = riseDb;
    BeatFrameAnalyzer analyzer(kRate, settings.frameSeconds);
    analyzer.Feed(mono);
    const BeatFinding found = FindBeats(analyzer.Finish(), settings);
    std::array<int, 2> counts{};  // loud, soft
    std::vector<double> loudTimes, softTimes;
    for (const TimedHit& hit : loud) loudTimes.push_back(hit.time);
    for (const TimedHit& hit : soft) softTimes.push_back(hit.time);
    for (const Beat& beat : found.beats) {
      counts[0] += Near(loudTimes, beat.time);
      counts[1] += Near(softTimes, beat.time);
    }
    return counts;
  };
  const std::array<int, 2> held = offBeatsFound(BeatDetectorSettings{}.offbeatRiseDb);
  EXPECT_GE(held[0], static_cast<int>(loud.size()) - 3);
  // (The chord's overtones beat against each other, so the ringing dips now and then and lets a soft one by.)
  EXPECT_LE(held[1], static_cast<int>(soft.size()) / 3);
  // Without the need to rise over what rings, the soft snares' attacks are enough for off-beats.
  const std::array<int, 2> any = offBeatsFound(0.0f);
  EXPECT_GE(any[1], static_cast<int>(soft.size()) * 2 / 3);
}
