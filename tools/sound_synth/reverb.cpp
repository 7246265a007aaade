/*
 * Adds space to a finished stereo mix, in place. The reverb runs each side through parallel
 * feedback delays, whose sum then passes two short delays in series. The echo instead mixes in
 * shifted, scaled copies of the original. Both lengthen the buffer first, then copy the input and
 * add to it, so the dry sound keeps its level.
 */
#include "tools/sound_synth/reverb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Kovo::Tools::SoundSynth {

namespace {

// The output is the sample written one full line ago. `store` is a one-pole low-pass inside the
// loop: at damp 0.4 it blends 60% of the delayed sample with 40% of its old value, so highs fade
// faster than lows.
struct Comb {
  std::vector<float> line;
  size_t index = 0;
  float store = 0;
  float Process(float x, float feedback, float damp) {
    const float y = line[index];
    store = y * (1 - damp) + store * damp;
    line[index] = x + store * feedback;
    index = (index + 1) % line.size();
    return y;
  }
};

struct AllPass {
  std::vector<float> line;
  size_t index = 0;
  float Process(float x) {
    const float y = line[index];
    line[index] = x + y * 0.5f;
    index = (index + 1) % line.size();
    return y - x;
  }
};

// Delay lengths in samples at 44.1 kHz (mutually prime, so the echoes do not pile up into tones).
constexpr std::array<size_t, 6> kCombLengths = {1116, 1277, 1422, 1557, 1617, 1491};
constexpr std::array<size_t, 2> kAllPassLengths = {556, 341};
// Extra samples on each right-hand line (1116 becomes 1139), so the two sides do not echo in step.
constexpr size_t kStereoSpread = 23;

void ReverbChannel(const std::vector<float>& dry, std::vector<float>& out, size_t spread, float feedback, float damp,
                   float wet) {
  std::vector<Comb> combs;
  for (size_t length : kCombLengths) combs.push_back({std::vector<float>(length + spread, 0.0f)});
  std::vector<AllPass> passes;
  for (size_t length : kAllPassLengths) passes.push_back({std::vector<float>(length + spread, 0.0f)});
  for (size_t i = 0; i < dry.size(); ++i) {
    const float x = dry[i] * 0.2f;
    float sum = 0;
    for (Comb& comb : combs) sum += comb.Process(x, feedback, damp);
    for (AllPass& pass : passes) sum = pass.Process(sum);
    out[i] += sum * wet;
  }
}

}  // namespace

void ApplyReverb(StereoBuffer& buffer, double room, double damping, double wet, double tailSeconds) {
  buffer.EnsureFrames(buffer.Frames() + static_cast<size_t>(tailSeconds * kSampleRate));
  // Feedback spans 0.7 to 0.98 (room 0.5 gives 0.84); it must stay below 1 for the tail to die
  // away.
  const float feedback = static_cast<float>(0.7 + 0.28 * std::clamp(room, 0.0, 1.0));
  const float damp = static_cast<float>(std::clamp(damping, 0.0, 1.0) * 0.4);
  // Copied after the growth, so the trailing silence lets the combs ring out.
  const std::vector<float> dryLeft = buffer.left;
  const std::vector<float> dryRight = buffer.right;
  ReverbChannel(dryLeft, buffer.left, 0, feedback, damp, static_cast<float>(wet));
  ReverbChannel(dryRight, buffer.right, kStereoSpread, feedback, damp, static_cast<float>(wet));
}

void ApplyEcho(StereoBuffer& buffer, double delaySeconds, double feedback, double wet) {
  const size_t delay = std::max<size_t>(1, static_cast<size_t>(delaySeconds * kSampleRate));
  // The cap bounds the echo count: 0.4 gives ceil(7.54) = 8 repeats, 0.95 gives 135.
  const double fb = std::clamp(feedback, 0.0, 0.95);
  // Long enough for the echoes to fall below -60 dB.
  const int repeats = fb > 0 ? static_cast<int>(std::ceil(std::log(0.001) / std::log(fb))) : 1;
  const size_t original = buffer.Frames();
  buffer.EnsureFrames(original + delay * static_cast<size_t>(repeats));
  // Without copies, later reads would pick up echoes already mixed in.
  const std::vector<float> dryLeft(buffer.left.begin(), buffer.left.begin() + static_cast<ptrdiff_t>(original));
  const std::vector<float> dryRight(buffer.right.begin(), buffer.right.begin() + static_cast<ptrdiff_t>(original));
  double level = wet;
  for (int r = 1; r <= repeats; ++r, level *= fb) {
    const size_t offset = delay * static_cast<size_t>(r);
    // Odd echoes go to the other side, which widens the sound.
    const bool swap = r % 2 == 1;
    for (size_t i = 0; i < original; ++i) {
      buffer.left[i + offset] += static_cast<float>((swap ? dryRight[i] : dryLeft[i]) * level);
      buffer.right[i + offset] += static_cast<float>((swap ? dryLeft[i] : dryRight[i]) * level);
    }
  }
}

}  // namespace Kovo::Tools::SoundSynth
