#include "platform/beat/beat_grid.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/beat/beat_envelope.h"

namespace Platform {
namespace {

// The tracker's cost of a beat interval away from the period (times the squared log of their ratio): a
// tempo drifting by a tenth costs about three beats' worth of typical onsets, a jump of half a beat about
// fifty, so it follows a drifting tempo and rarely swaps beat and off-beat.
constexpr double kTightness = 300.0;
// A constant grid is kept when this share of the tracker's beats falls within kAgreementSeconds of it.
constexpr double kAgreement = 0.8;
constexpr double kAgreementSeconds = 0.035;
// Seconds around a beat searched for the cues of its phase.
constexpr double kCueSeconds = 0.03;
// A slow song's beat found at twice its tempo: its grid's weak beats are the off-beat eighths, where neither
// the kick nor the snare plays. When the drums' strokes on the weak beats are this much weaker than on the
// strong ones (a song at its own tempo stays under 1.5: the snare's backbeat, or the kick, is on beats 2 and
// 4), the strong beats alone are the beats, as long as that stays above the slowest tempo a song is given.
constexpr double kHalfTempoDrumRatio = 2.5;
constexpr double kSlowestBpm = 50.0;

std::vector<double> Autocorrelation(std::span<const float> x, int fromLag, int toLag) {
  std::vector<double> result(static_cast<size_t>(toLag + 1), 0.0);
  const size_t n = x.size();
  for (int lag = std::max(1, fromLag); lag <= toLag && static_cast<size_t>(lag) < n; ++lag) {
    double sum = 0;
    const auto l = static_cast<size_t>(lag);
    for (size_t i = l; i < n; ++i) sum += static_cast<double>(x[i]) * x[i - l];
    result[l] = sum / static_cast<double>(n - l);
  }
  return result;
}

// Beats at a constant period: the period within half a percent of `period`, and the start within one beat,
// that put the most onset under the grid.
BeatGrid FitConstantGrid(std::span<const float> onset, double period) {
  const double n = static_cast<double>(onset.size());
  double bestScore = -1, bestPeriod = period, bestStart = 0;
  for (int step = -50; step <= 50; ++step) {
    const double t = period * (1.0 + step * 1e-4);
    for (double start = 0; start < t; start += 1.0) {
      double score = 0;
      for (double x = start; x < n - 0.5; x += t) score += onset[static_cast<size_t>(std::lround(x))];
      if (score > bestScore) {
        bestScore = score;
        bestPeriod = t;
        bestStart = start;
      }
    }
  }
  BeatGrid grid;
  grid.periodFrames = bestPeriod;
  for (double x = bestStart; x < n - 0.5; x += bestPeriod) grid.beats.push_back(x);
  return grid;
}

// Ellis's dynamic-programming beat tracker: the beat sequence with the most onset, each interval paying for
// its distance from the period.
std::vector<double> TrackBeats(std::span<const float> onset, double period) {
  const size_t n = onset.size();
  std::vector<double> score(n, 0.0);
  std::vector<long long> previous(n, -1);
  const auto shortest = static_cast<long long>(std::lround(period * 0.5));
  const auto longest = static_cast<long long>(std::lround(period * 2.0));
  std::vector<double> cost(static_cast<size_t>(longest + 1), 0.0);
  for (long long gap = shortest; gap <= longest; ++gap) {
    const double ratio = std::log(static_cast<double>(gap) / period);
    cost[static_cast<size_t>(gap)] = kTightness * ratio * ratio;
  }
  for (size_t i = 0; i < n; ++i) {
    double best = 0;
    long long from = -1;
    for (long long gap = shortest; gap <= longest && gap <= static_cast<long long>(i); ++gap) {
      const size_t j = i - static_cast<size_t>(gap);
      const double value = score[j] - cost[static_cast<size_t>(gap)];
      if (from < 0 || value > best) {
        best = value;
        from = static_cast<long long>(j);
      }
    }
    score[i] = onset[i] + (from >= 0 && best > 0 ? best : 0);
    previous[i] = from >= 0 && best > 0 ? from : -1;
  }
  size_t end = n - 1;
  for (size_t i = n > static_cast<size_t>(period) ? n - static_cast<size_t>(period) : 0; i < n; ++i) {
    if (score[i] > score[end]) end = i;
  }
  std::vector<double> beats;
  for (long long i = static_cast<long long>(end); i >= 0; i = previous[static_cast<size_t>(i)])
    beats.push_back(static_cast<double>(i));
  std::reverse(beats.begin(), beats.end());
  return beats;
}

// The share of `tracked` beats within `tolerance` frames of a beat or an off-beat of the constant grid.
double Agreement(const std::vector<double>& tracked, const BeatGrid& grid, double tolerance) {
  if (tracked.empty() || grid.beats.empty()) return 0;
  const double start = grid.beats.front(), half = grid.periodFrames * 0.5;
  size_t agreeing = 0;
  for (double beat : tracked) {
    const double offset = std::fmod(std::fmod(beat - start, half) + half, half);
    if (std::min(offset, half - offset) <= tolerance) ++agreeing;
  }
  return static_cast<double>(agreeing) / static_cast<double>(tracked.size());
}

// The bar's strong beats: louder, and where the bass lands.
void ChooseStrongBeats(const BeatGridEnvelopes& envelopes, double cue, BeatGrid& grid) {
  double even = 0, odd = 0;
  for (size_t i = 0; i < grid.beats.size(); ++i) {
    const double value = EnvelopeMaxNear(envelopes.level, grid.beats[i], cue) + EnvelopeMaxNear(envelopes.bass, grid.beats[i], cue);
    (i % 2 == 0 ? even : odd) += value;
  }
  grid.strongOnEven = even >= odd;
}

// The mean of the larger half of the values: a drum's strokes where it plays, not the bars where it rests.
double UpperHalfMean(std::vector<float> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  double sum = 0;
  for (size_t i = values.size() / 2; i < values.size(); ++i) sum += values[i];
  return sum / static_cast<double>(values.size() - values.size() / 2);
}

double Midpoint(const std::vector<double>& beats, size_t i, double period) {
  return i + 1 < beats.size() ? (beats[i] + beats[i + 1]) * 0.5 : beats[i] + period * 0.5;
}

}  // namespace

double EstimateBeatPeriod(std::span<const float> onset, double frameSeconds, const BeatDetectorSettings& settings) {
  const double minBpm = std::clamp(static_cast<double>(settings.minBpm), 20.0, 400.0);
  const double maxBpm = std::clamp(static_cast<double>(settings.maxBpm), minBpm * 1.01, 800.0);
  const double preferred = std::clamp(static_cast<double>(settings.preferredBpm), minBpm, maxBpm);
  const int shortest = std::max(2, static_cast<int>(std::floor(60.0 / maxBpm / frameSeconds)));
  const int longest = static_cast<int>(std::ceil(60.0 / minBpm / frameSeconds));
  if (onset.size() < static_cast<size_t>(longest) * 4) return 0;
  const std::vector<double> correlation = Autocorrelation(onset, shortest - 1, 2 * longest + 2);
  double best = 0, bestLag = 0;
  for (int lag = shortest; lag <= longest; ++lag) {
    const double bpm = 60.0 / (lag * frameSeconds);
    const double octaves = std::log2(bpm / preferred);
    // The double period backs the true beat against its half (a half-tempo beat has no second peak).
    const double value = std::exp(-0.5 * octaves * octaves) *
                         (correlation[static_cast<size_t>(lag)] + 0.5 * correlation[static_cast<size_t>(2 * lag)]);
    if (value > best) {
      best = value;
      bestLag = lag;
    }
  }
  if (best <= 0) return 0;
  const auto lag = static_cast<size_t>(bestLag);
  if (bestLag > shortest && bestLag < longest) {
    const double a = correlation[lag - 1], b = correlation[lag], c = correlation[lag + 1];
    const double curve = a - 2 * b + c;
    if (curve < 0) bestLag += std::clamp(0.5 * (a - c) / curve, -0.5, 0.5);
  }
  return bestLag;
}

std::optional<BeatGrid> FitBeatGrid(const BeatGridEnvelopes& envelopes, double frameSeconds,
                                    const BeatDetectorSettings& settings) {
  const double period = EstimateBeatPeriod(envelopes.onset, frameSeconds, settings);
  if (period <= 0) return std::nullopt;
  BeatGrid grid = FitConstantGrid(envelopes.onset, period);
  const std::vector<double> tracked = TrackBeats(envelopes.onset, grid.periodFrames);
  if (Agreement(tracked, grid, kAgreementSeconds / frameSeconds) < kAgreement && tracked.size() >= 4) {
    grid.beats = tracked;
    grid.constantTempo = false;
  }
  if (grid.beats.size() < 2) return std::nullopt;

  // Beat or off-beat: the kick drum and the loudness fall on the beat.
  const double cue = kCueSeconds / frameSeconds;
  auto beatCue = [&](double frame) {
    return EnvelopeMaxNear(envelopes.kick, frame, cue) + EnvelopeMaxNear(envelopes.level, frame, cue);
  };
  double onBeats = 0, offBeats = 0;
  for (size_t i = 0; i < grid.beats.size(); ++i) {
    onBeats += beatCue(grid.beats[i]);
    offBeats += beatCue(Midpoint(grid.beats, i, grid.periodFrames));
  }
  if (offBeats > onBeats) {
    std::vector<double> shifted;
    shifted.reserve(grid.beats.size());
    for (size_t i = 0; i < grid.beats.size(); ++i) shifted.push_back(Midpoint(grid.beats, i, grid.periodFrames));
    if (shifted.back() > static_cast<double>(envelopes.onset.size()) - 0.5) shifted.pop_back();
    // The half beat before the first keeps the grid's start.
    if (grid.beats.front() >= grid.periodFrames * 0.5) shifted.insert(shifted.begin(), grid.beats.front() - grid.periodFrames * 0.5);
    grid.beats = std::move(shifted);
  }

  ChooseStrongBeats(envelopes, cue, grid);
  if (const double bpm = 60.0 / (2 * grid.periodFrames * frameSeconds); bpm >= kSlowestBpm && grid.beats.size() >= 8) {
    std::array<std::vector<float>, 2> kicks, snares;  // on the strong beats, on the weak ones
    for (size_t i = 0; i < grid.beats.size(); ++i) {
      const size_t side = (i % 2 == 0) == grid.strongOnEven ? 0 : 1;
      kicks[side].push_back(EnvelopeMaxNear(envelopes.kick, grid.beats[i], cue));
      snares[side].push_back(EnvelopeMaxNear(envelopes.snare, grid.beats[i], cue));
    }
    const double strong = UpperHalfMean(kicks[0]) + UpperHalfMean(snares[0]);
    const double weak = UpperHalfMean(kicks[1]) + UpperHalfMean(snares[1]);
    if (strong > 0 && strong >= kHalfTempoDrumRatio * weak) {
      std::vector<double> beats;
      beats.reserve(grid.beats.size() / 2 + 1);
      for (size_t i = grid.strongOnEven ? 0 : 1; i < grid.beats.size(); i += 2) beats.push_back(grid.beats[i]);
      grid.beats = std::move(beats);
      grid.periodFrames *= 2;
      ChooseStrongBeats(envelopes, cue, grid);
    }
  }
  return grid;
}

}  // namespace Platform
