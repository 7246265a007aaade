/*
 * Sets the star flag on plain taps: single notes without a hold length or a chain. Apply first
 * tries the phrases it is given and, only if they mark nothing, builds up to two phrases from the
 * chart's own time span. The chord test looks at the direct neighbours alone, so it relies on the
 * notes being in time order.
 */
#include "song_import/star_marker.h"

namespace Kovo::Tools {

namespace {
bool PlainTap(const DifficultyChart& notes, size_t i) {
  const ChartNote& n = notes[i];
  if (n.duration > 0 || n.chain >= 0) return false;
  const bool chordBefore = i > 0 && SameInstant(notes[i - 1].time, n.time);
  const bool chordAfter = i + 1 < notes.size() && SameInstant(notes[i + 1].time, n.time);
  return !chordBefore && !chordAfter;
}
}  // namespace

StarMarker::StarMarker(int notesPerPhrase) : _notesPerPhrase(notesPerPhrase) {}

DifficultyChart StarMarker::Apply(DifficultyChart notes, const std::vector<StarPhrase>& phrases) const {
  for (ChartNote& n : notes) n.star = false;
  if (notes.empty()) return notes;
  int marked = 0;
  for (const StarPhrase& phrase : phrases) {
    for (size_t i = 0; i < notes.size(); ++i) {
      if (notes[i].time >= phrase.first && notes[i].time < phrase.second && PlainTap(notes, i)) {
        notes[i].star = true;
        ++marked;
      }
    }
  }
  if (marked > 0) return notes;
  const double first = notes.front().time;
  const double span = notes.back().time - first;
  // With the first note at 10 s and the last at 110 s, the two searches start at 30 s and 60 s.
  for (double anchor : {0.2, 0.5}) {
    const double from = first + anchor * span;
    int count = 0;
    double phraseStart = -1;
    for (size_t i = 0; i < notes.size() && count < _notesPerPhrase; ++i) {
      if (notes[i].time < from || notes[i].star || !PlainTap(notes, i)) continue;
      if (phraseStart < 0) phraseStart = notes[i].time;
      if (notes[i].time - phraseStart > 12.0) break;  // a phrase is a few bars, not half the song
      notes[i].star = true;
      ++count;
    }
  }
  return notes;
}

}  // namespace Kovo::Tools
