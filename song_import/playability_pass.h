#pragma once
// Makes a chart playable with two fingers on three strings.
#include "song_import/chart_note.h"

namespace Kovo::Tools {

// Limits that keep a chart playable.
struct PlayabilityRules {
  double sameStringGap = 0.2;  // seconds between the end of a note and the next note on its string
  double minHold = 0.3;        // shorter holds become taps
  double releaseGap = 0.1;     // a hold cut for a later note ends this long before it
};

// Cleans a chart so that every note can be played: chords keep at most two strings, a string never carries
// two notes closer than the gap (holds are shortened first, then the later note goes), no more than two
// strings are ever busy at once (running holds are shortened), nothing else starts while a chain is being
// slid, chains keep at least two notes and Star marks stay on plain taps.
class PlayabilityPass {
 public:
  explicit PlayabilityPass(PlayabilityRules rules);
  // The playable copy of `notes`.
  DifficultyChart Apply(DifficultyChart notes) const;

 private:
  PlayabilityRules _rules;
};

}  // namespace Kovo::Tools
