/*
 * Builds test audio by mixing synthetic hits into a buffer of faint noise. MakeClip calls Render,
 * which fills the buffer and passes it to AddHit once for each hit, then copies the mono result to
 * every channel. One seeded random generator runs through the floor and then the hits in list
 * order, so equal arguments give equal samples. Steady and RockBeat make the hit lists, and KindOf
 * maps a hit to the kind a test expects.
 */
#include "tests/platform/beat/drum_clips.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "platform/audio/audio_clip.h"

namespace BeatFixtures {
namespace {

// One-pole filters on white noise give the hits their bands: a low-pass for the snare's body, a high-pass
// (noise minus its low-passed self) for the hi-hat.
struct OnePole {
  float a;
  float y = 0;
  // The share of the way to the input moved per sample, between 0 and 1: 4000 Hz at 44100 gives 1
  // - exp(-0.57), about 0.43. A higher cutoff follows the input faster.
  OnePole(float cutoffHz, int rate) : a(1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoffHz / static_cast<float>(rate))) {}
  float Low(float x) { return y += a * (x - y); }
};

void AddHit(std::vector<float>& out, const TimedHit& hit, int rate, float gain, std::mt19937& random) {
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  const auto start = static_cast<size_t>(std::llround(hit.time * rate));
  const size_t length = static_cast<size_t>(rate) / 4;
  // Fresh filters for each hit, so no state carries over from the one before.
  OnePole low1(4000.0f, rate), low2(1500.0f, rate), high1(7000.0f, rate), high2(7000.0f, rate);
  double phase = 0;
  // A hit lasts a quarter second at most and is cut off at the end of the buffer.
  for (size_t i = 0; i < length && start + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    float value = 0;
    switch (hit.hit) {
      case Hit::Click:
        value = i < 40 ? noise(random) : 0.0f;
        break;
      case Hit::Kick: {
        // A falling sine, as a bass drum's skin.
        const double hz = 50.0 + 60.0 * std::exp(-t / 0.03);
        // The pitch falls from 110 Hz toward 50, so the phase is summed sample by sample; taking
        // it as hz times t would bend the sweep.
        phase += 2 * std::numbers::pi * hz / rate;
        value = static_cast<float>(std::sin(phase)) * std::exp(-t / 0.12f);
        break;
      }
      case Hit::Snare: {
        // Noise between about 1.5 and 4 kHz: the snare's crack.
        const float n = noise(random);
        const float band = low1.Low(n) - low2.Low(n);
        value = 3.0f * band * std::exp(-t / 0.06f);
        break;
      }
      case Hit::HiHat: {
        const float n = noise(random);
        const float air = (n - high1.Low(n));
        // A second high-pass in series cuts the lows more steeply than one would.
        value = 0.8f * (air - high2.Low(air)) * std::exp(-t / 0.025f);
        break;
      }
      case Hit::Crash: {
        phase += 2 * std::numbers::pi * 60.0 / rate;
        value = (noise(random) * 0.7f + 0.6f * static_cast<float>(std::sin(phase))) * std::exp(-t / 0.2f);
        break;
      }
    }
    // Added, not assigned: overlapping hits and the noise floor sum, with no clipping.
    out[start + i] += gain * value;
  }
}

}  // namespace

std::vector<float> Render(const std::vector<TimedHit>& hits, double seconds, int rate, float gain) {
  std::vector<float> out(static_cast<size_t>(std::llround(seconds * rate)), 0.0f);
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> floor(-1e-4f, 1e-4f);
  for (float& sample : out) sample = floor(random);
  for (const TimedHit& hit : hits) AddHit(out, hit, rate, gain, random);
  return out;
}

std::shared_ptr<Platform::AudioClip> MakeClip(const std::vector<TimedHit>& hits, double seconds, int rate, int channels) {
  const std::vector<float> mono = Render(hits, seconds, rate);
  std::vector<float> interleaved;
  interleaved.reserve(mono.size() * static_cast<size_t>(channels));
  for (float sample : mono)
    for (int c = 0; c < channels; ++c) interleaved.push_back(sample);
  return Platform::AudioClip::Create("drums", std::move(interleaved), channels, rate);
}

std::vector<TimedHit> Steady(double bpm, Hit hit, double start, double end) {
  std::vector<TimedHit> hits;
  // The end is exclusive: 120 bpm from 0 to 2 gives 0, 0.5, 1 and 1.5. bpm must be positive for t
  // to reach the end.
  for (double t = start; t < end; t += 60.0 / bpm) hits.push_back({t, hit});
  return hits;
}

std::vector<TimedHit> RockBeat(double bpm, int bars, double start) {
  std::vector<TimedHit> hits;
  const double beat = 60.0 / bpm;
  for (int b = 0; b < bars * 4; ++b) {
    const double t = start + b * beat;
    hits.push_back({t, b % 2 == 0 ? Hit::Kick : Hit::Snare});
    hits.push_back({t + beat / 2, Hit::HiHat});
  }
  return hits;
}

Platform::BeatKind KindOf(Hit hit) {
  switch (hit) {
    case Hit::Kick: return Platform::BeatKind::Kick;
    case Hit::Snare: return Platform::BeatKind::Snare;
    case Hit::HiHat: return Platform::BeatKind::HitHat;
    default: return Platform::BeatKind::Energy;
  }
}

}  // namespace BeatFixtures
