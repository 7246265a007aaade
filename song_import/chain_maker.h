#pragma once
// Turns fast runs of single notes into chains that are slid across the strings.
#include "song_import/chart_note.h"

namespace Kovo::Tools {

// Which runs become chains.
struct ChainRules {
  bool enabled = true;
  double maxStep = 0.2;   // seconds between two notes of a run at most
  double minStep = 0.06;  // and at least (faster than this is a chord smear, not a run)
  int minLength = 3;
  int maxLength = 6;
};

// Finds runs of plain taps that step to a neighbouring string each time, fast enough that sliding plays
// better than tapping, and links them into chains of a few notes. Chords, holds and notes played over a
// running hold stay taps.
class ChainMaker {
 public:
  explicit ChainMaker(ChainRules rules);
  // `notes` (time-ordered) with the runs linked; chain groups already present are kept.
  DifficultyChart Apply(DifficultyChart notes) const;

 private:
  ChainRules _rules;
};

}  // namespace Kovo::Tools
