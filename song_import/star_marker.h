#pragma once
// Chooses the Star notes of a chart.
#include <utility>
#include <vector>

#include "song_import/chart_note.h"

namespace Kovo::Tools {

// A time range of a song whose taps are Star notes, in seconds [start, end).
using StarPhrase = std::pair<double, double>;

// Marks Star notes: the plain taps inside the song's star phrases, or, for a song without any (or whose
// phrases hold no tap), two short phrases of its own at a fifth and at half of the chart, so that special
// mode is earned early enough to be enjoyed. Special mode needs every Star note hit, so there are few.
class StarMarker {
 public:
  explicit StarMarker(int notesPerPhrase = 4);
  // `notes` (time-ordered) with Star marks; earlier marks are cleared first.
  DifficultyChart Apply(DifficultyChart notes, const std::vector<StarPhrase>& phrases) const;

 private:
  int _notesPerPhrase;
};

}  // namespace Kovo::Tools
