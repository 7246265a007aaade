#pragma once
// Folds five-fret guitar chart gems onto the game's three strings.
#include <vector>

#include "song_import/chart_note.h"

namespace Kovo::Tools {

// One gem of a five-fret chart: a single fret or a chord, sounding at one instant.
struct FretGem {
  double time = 0;      // seconds
  double beat = 0;      // quarter notes from the start of the song
  double duration = 0;  // seconds the chart holds it; 0 for a tap
  double lengthBeats = 0;  // the same length in quarter notes
  unsigned frets = 0;   // bit f set for fret f (0 = the leftmost of five)
};

// Maps five frets onto three strings so that the melody's shape survives: a rising line rises, a repeated
// fret stays, a falling line falls; chords keep at most two strings (wide chords take the outer strings).
// The result depends only on the input.
class FretFolder {
 public:
  // A gem becomes a Large note when it is held longer than `sustainBeats` quarter notes and at least
  // `sustainSeconds`, or at least `longSeconds` whatever the tempo: charts draw plain notes a beat long.
  // After a rest of `restSeconds` the contour starts afresh from the fret's natural string.
  explicit FretFolder(double sustainSeconds = 0.3, double sustainBeats = 1.05, double longSeconds = 0.8,
                      double restSeconds = 1.0);
  // The time-ordered notes for `gems` (which must be time-ordered).
  DifficultyChart Fold(const std::vector<FretGem>& gems) const;

 private:
  double _sustainSeconds;
  double _sustainBeats;
  double _longSeconds;
  double _restSeconds;
};

}  // namespace Kovo::Tools
