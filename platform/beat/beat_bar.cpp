#include "platform/beat/beat_bar.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/beat/beat_envelope.h"

namespace Platform {
namespace {

using BassSpectrum = std::array<double, kBeatBassSlices>;

// The mean bass-range spectrum of the frames [from, to).
BassSpectrum MeanSpectrum(const std::vector<BeatFrame>& frames, double from, double to) {
  BassSpectrum mean{};
  const auto first = static_cast<size_t>(std::clamp(std::lround(from), 0L, static_cast<long>(frames.size())));
  const auto last = static_cast<size_t>(std::clamp(std::lround(to), 0L, static_cast<long>(frames.size())));
  if (last <= first) return mean;
  for (size_t f = first; f < last; ++f)
    for (size_t s = 0; s < mean.size(); ++s) mean[s] += frames[f].bass[s];
  for (double& value : mean) value /= static_cast<double>(last - first);
  return mean;
}

// How far the shape of the spectrum moved: 1 - cosine of the two, 0 when either is silent.
double Change(const BassSpectrum& before, const BassSpectrum& after) {
  double dot = 0, a = 0, b = 0;
  for (size_t s = 0; s < before.size(); ++s) {
    dot += before[s] * after[s];
    a += before[s] * before[s];
    b += after[s] * after[s];
  }
  if (!(a > 1e-6) || !(b > 1e-6)) return 0;
  return 1.0 - dot / std::sqrt(a * b);
}

}  // namespace

size_t FindBarStart(const BeatFrames& frames, const BeatGrid& grid, size_t strongParity) {
  strongParity %= 2;
  // The beat before each strong beat against the beat after it. The median of each of the two strong beats of
  // the bar decides: the music starting or stopping changes the spectrum far more than any chord does, and
  // would outweigh the whole song in a sum.
  std::array<std::vector<float>, 2> changes;
  const std::vector<double>& beats = grid.beats;
  for (auto& values : changes) values.reserve(beats.size() / 4 + 1);
  for (size_t i = 1; i + 1 < beats.size(); ++i) {
    if (i % 2 != strongParity) continue;
    const double value = Change(MeanSpectrum(frames.frames, beats[i - 1], beats[i]), MeanSpectrum(frames.frames, beats[i], beats[i + 1]));
    changes[(i % 4) / 2].push_back(static_cast<float>(value));
  }
  // changes[0] holds the beats 0 and 1 modulo 4, changes[1] the beats 2 and 3.
  const size_t first = strongParity, third = strongParity + 2;
  const float atFirst = Quantile(changes[first / 2], 0.5), atThird = Quantile(changes[third / 2], 0.5);
  return atThird > atFirst ? third : first;
}

}  // namespace Platform
