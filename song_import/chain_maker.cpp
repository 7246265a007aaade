/*
 * Marks the notes that sound alone, then scans for the longest runs of them whose steps keep the
 * time and string rules, and gives each run that is long enough one or more new chain groups. Only
 * the chain field changes; the notes keep their order and number.
 */
#include "song_import/chain_maker.h"

#include <algorithm>
#include <cstdlib>

namespace Kovo::Tools {

ChainMaker::ChainMaker(ChainRules rules) : _rules(rules) {}

DifficultyChart ChainMaker::Apply(DifficultyChart notes) const {
  if (!_rules.enabled || notes.empty()) return notes;
  int nextGroup = 0;
  // New groups start above the highest one present, so they cannot merge with an existing chain.
  for (const ChartNote& n : notes) nextGroup = std::max(nextGroup, n.chain + 1);

  // A note can join a run when it sounds alone: no chord partner, no hold over it, not held itself.
  std::vector<bool> single(notes.size(), false);
  double holdsUntil = -1;
  for (size_t i = 0; i < notes.size(); ++i) {
    const bool chordBefore = i > 0 && SameInstant(notes[i - 1].time, notes[i].time);
    const bool chordAfter = i + 1 < notes.size() && SameInstant(notes[i + 1].time, notes[i].time);
    // The comparison is strict: a note that starts exactly when a hold ends is not single.
    single[i] = !chordBefore && !chordAfter && notes[i].duration == 0 && notes[i].chain < 0 &&
                notes[i].time > holdsUntil;
    if (notes[i].duration > 0) holdsUntil = std::max(holdsUntil, notes[i].time + notes[i].duration);
  }

  auto link = [&](size_t from, size_t count) {
    for (size_t k = 0; k < count; ++k) notes[from + k].chain = nextGroup;
    ++nextGroup;
  };
  for (size_t i = 0; i < notes.size();) {
    if (!single[i]) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < notes.size() && single[j]) {
      const double step = notes[j].time - notes[j - 1].time;
      if (step > _rules.maxStep || step < _rules.minStep) break;
      // A repeated string or a jump from 0 to 2 ends the run.
      if (std::abs(notes[j].stringPos - notes[j - 1].stringPos) != 1) break;
      ++j;
    }
    const size_t length = j - i;
    if (length >= static_cast<size_t>(_rules.minLength)) {
      // Long runs become several chains of even length, each long enough to slide.
      const size_t maxLength = static_cast<size_t>(std::max(_rules.maxLength, _rules.minLength));
      // Rounds up, then the minimum wins over the maximum. With limits 3 and 6, 13 notes become 5,
      // 4 and 4; with limits 5 and 6, 7 notes stay one chain of 7.
      size_t pieces = (length + maxLength - 1) / maxLength;
      while (pieces > 1 && length / pieces < static_cast<size_t>(_rules.minLength)) --pieces;
      size_t at = i;
      for (size_t p = 0; p < pieces; ++p) {
        const size_t count = length / pieces + (p < length % pieces ? 1 : 0);
        link(at, count);
        at += count;
      }
    }
    // The note that ended the run may begin the next one.
    i = j;
  }
  return notes;
}

}  // namespace Kovo::Tools
