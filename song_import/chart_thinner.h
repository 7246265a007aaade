#pragma once
// Derives an easier difficulty from a harder one by dropping notes.
#include "song_import/chart_note.h"
#include "song_import/meter_map.h"

namespace Kovo::Tools {

// How far a thinned chart is thinned.
struct ThinningRules {
  double minGap = 0.25;       // seconds between two kept notes (chords count as one)
  int maxChord = 2;           // strings a kept chord may keep
  double keepFraction = 0.6;  // share of the harder chart's notes and chords kept at most
  double minChainStep = 0;    // chains with a faster step are too quick for this difficulty and go
};

// Keeps the notes on the strongest beats (downbeats before off-beats, holds and chains before taps), never two
// closer than the minimum gap, up to a share of the input. Chains are kept or dropped whole. The output is a
// subset of the input, in the same time order.
class ChartThinner {
 public:
  ChartThinner(const MeterMap& meter, ThinningRules rules);
  // The thinned copy of `notes` (time-ordered).
  DifficultyChart Thin(const DifficultyChart& notes) const;

 private:
  const MeterMap& _meter;
  ThinningRules _rules;
};

}  // namespace Kovo::Tools
