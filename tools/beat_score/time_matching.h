#pragma once
// Scores one list of note times against another: each predicted time may match one reference time within a
// tolerance, and each reference time one predicted time.
#include <vector>

namespace Kovo::Tools {

struct TimeMatch {
  int matched = 0;
  int predicted = 0;
  int reference = 0;

  double Precision() const { return predicted > 0 ? static_cast<double>(matched) / predicted : 0.0; }
  double Recall() const { return reference > 0 ? static_cast<double>(matched) / reference : 0.0; }
  double F() const {
    const double p = Precision(), r = Recall();
    return p + r > 0 ? 2 * p * r / (p + r) : 0.0;
  }
};

// The largest one-to-one matching of `predicted` to `reference` with pairs at most `tolerance` apart. On a
// line, taking the earliest possible pair at each step is optimal, so the lists are sorted and walked once.
TimeMatch MatchTimes(std::vector<double> predicted, std::vector<double> reference, double tolerance);

// The distinct times of a list (times closer than a millisecond count once: a chord is one time), sorted.
std::vector<double> DistinctTimes(std::vector<double> times);

}  // namespace Kovo::Tools
