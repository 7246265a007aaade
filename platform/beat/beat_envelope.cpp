/*
 * Computes local statistics over per-frame curves: the excess over a moving mean, the peak near a
 * point, a quantile, and the rise of a level above its recent low. The functions share no state
 * and leave the caller's data unchanged.
 */
#include "platform/beat/beat_envelope.h"

#include <algorithm>
#include <cmath>

namespace Platform {

std::vector<float> NormalizeEnvelope(std::span<const float> envelope, int halfWindow) {
  const size_t n = envelope.size();
  std::vector<double> sums(n + 1, 0.0);
  // Entry i is the sum of the first i values, so a window's sum takes one subtraction, however
  // wide it is.
  for (size_t i = 0; i < n; ++i) sums[i + 1] = sums[i] + envelope[i];
  std::vector<float> result(n);
  double square = 0;
  for (size_t i = 0; i < n; ++i) {
    // The window shrinks at the ends, and the mean divides by the frames really in it: for n = 10,
    // halfWindow = 3 and i = 1 it covers frames 0 to 4, five in all.
    const size_t from = i > static_cast<size_t>(halfWindow) ? i - static_cast<size_t>(halfWindow) : 0;
    const size_t to = std::min(n, i + static_cast<size_t>(halfWindow) + 1);
    const double mean = (sums[to] - sums[from]) / static_cast<double>(to - from);
    const double excess = std::max(0.0, envelope[i] - mean);
    result[i] = static_cast<float>(excess);
    square += excess * excess;
  }
  // A flat envelope has no excess, and scaling it would divide by zero.
  if (n == 0 || square <= 0) return result;
  const auto scale = static_cast<float>(1.0 / std::sqrt(square / static_cast<double>(n)));
  for (float& value : result) value *= scale;
  return result;
}

float EnvelopeMaxNear(std::span<const float> envelope, double frame, double halfWidth) {
  const long long n = static_cast<long long>(envelope.size());
  const long long from = std::max(0LL, std::llround(frame - halfWidth));
  // An empty envelope gives to = -1, so the loop does not run.
  const long long to = std::min(n - 1, std::llround(frame + halfWidth));
  float best = 0;
  for (long long i = from; i <= to; ++i) best = std::max(best, envelope[static_cast<size_t>(i)]);
  return best;
}

float Quantile(std::vector<float> values, double quantile) {
  if (values.empty()) return 0;
  // The index is cut down, not interpolated: the median of four values is at 0.5 * 3 = 1.5, so
  // index 1, the lower middle one.
  const auto index = static_cast<size_t>(std::clamp(quantile, 0.0, 1.0) * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(index), values.end());
  return values[index];
}

float RiseOverRinging(std::span<const float> levelDb, double frame, double ringingFrames, double guardFrames,
                      double attackFrames) {
  if (levelDb.empty()) return 0.0f;
  const auto last = static_cast<long long>(levelDb.size()) - 1;
  auto at = [&](double f) { return static_cast<size_t>(std::clamp(static_cast<long long>(std::lround(f)), 0LL, last)); };
  // With frame 100, ringing 40, guard 2 and attack 3, the lowest comes from frames 60 to 97 and
  // the highest from 98 to 103. Near the start, `from` and `split` can both clamp to 0; that frame
  // then serves as the lowest.
  const size_t from = at(frame - ringingFrames), split = at(frame - guardFrames), to = at(frame + attackFrames);
  float lowest = levelDb[from], highest = levelDb[split];
  for (size_t i = from; i < split; ++i) lowest = std::min(lowest, levelDb[i]);
  for (size_t i = split; i <= to; ++i) highest = std::max(highest, levelDb[i]);
  return highest - lowest;
}

}  // namespace Platform
