#pragma once
// Authors the chart of a synthesised song from its own score.
#include "song_import/chart_pipeline.h"
#include "tools/song_synth/song_score.h"

namespace Kovo::Tools {

// Charts the lead line: Hard plays every charted lead note, Legend adds a second string on the downbeats,
// Medium and Easy are thinned from them. Strings follow the melody's contour unless the score names them;
// slides become chains that step to a neighbouring string in the melody's direction; held notes are Large
// notes; the score's star phrases give the Star notes; crashes, downbeat kicks, the bars' last snares and the
// accents are the stage cues. The tutorial plays its written chart on every difficulty.
class ScoreCharter {
 public:
  // The pipeline input for `score`.
  static ChartSource Source(const SongScore& score);
};

}  // namespace Kovo::Tools
