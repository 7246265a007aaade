/*
 * Both functions sort their own copy of the input, so callers may pass times in any order and
 * their lists stay as they were.
 */
#include "tools/beat_score/time_matching.h"

#include <algorithm>
#include <cmath>

namespace Kovo::Tools {

TimeMatch MatchTimes(std::vector<double> predicted, std::vector<double> reference, double tolerance) {
  std::sort(predicted.begin(), predicted.end());
  std::sort(reference.begin(), reference.end());
  TimeMatch match{0, static_cast<int>(predicted.size()), static_cast<int>(reference.size())};
  size_t p = 0, r = 0;
  while (p < predicted.size() && r < reference.size()) {
    if (std::abs(predicted[p] - reference[r]) <= tolerance) {
      ++match.matched;
      ++p;
      ++r;
    } else if (predicted[p] < reference[r]) {
      // Later references lie even farther from this prediction, so it can be dropped for good.
      ++p;
    } else {
      ++r;
    }
  }
  return match;
}

std::vector<double> DistinctTimes(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::vector<double> distinct;
  for (double t : times) {
    // Compares with the last kept time: 0, 0.0006 and 0.0012 give 0 and 0.0012.
    if (distinct.empty() || t - distinct.back() >= 0.001) distinct.push_back(t);
  }
  return distinct;
}

}  // namespace Kovo::Tools
