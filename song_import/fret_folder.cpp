#include "song_import/fret_folder.h"

#include <bit>
#include <cmath>

namespace Kovo::Tools {

namespace {

// The strings a single fret may land on: the outer frets are fixed, the ones between two strings may go
// either way so that the contour can follow the melody.
struct Choice {
  int low;
  int high;
};
constexpr Choice kChoices[5] = {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}};
// A fret's string when nothing comes before it.
constexpr int kNatural[5] = {0, 0, 1, 2, 2};

int LowestFret(unsigned frets) { return std::countr_zero(frets); }
int HighestFret(unsigned frets) { return 31 - std::countl_zero(frets); }

}  // namespace

FretFolder::FretFolder(double sustainSeconds, double sustainBeats, double longSeconds, double restSeconds)
    : _sustainSeconds(sustainSeconds), _sustainBeats(sustainBeats), _longSeconds(longSeconds), _restSeconds(restSeconds) {}

DifficultyChart FretFolder::Fold(const std::vector<FretGem>& gems) const {
  DifficultyChart notes;
  bool hasPrevious = false;
  double previousFret = 0;    // fret centre of the previous gem
  double previousString = 0;  // string centre of the previous gem
  double previousEnd = 0;
  for (const FretGem& gem : gems) {
    const unsigned frets = gem.frets & 0x1Fu;
    if (frets == 0) continue;
    const bool sustained = (gem.lengthBeats > _sustainBeats && gem.duration >= _sustainSeconds) || gem.duration >= _longSeconds;
    const double duration = sustained ? gem.duration : 0.0;
    const bool fresh = !hasPrevious || gem.time - previousEnd >= _restSeconds;
    const int low = LowestFret(frets);
    const int high = HighestFret(frets);
    std::vector<int> strings;
    if (low == high) {
      const Choice choice = kChoices[low];
      int s = kNatural[low];
      if (!fresh && choice.low != choice.high) {
        if (low > previousFret) s = choice.high > previousString ? (choice.low > previousString ? choice.low : choice.high) : choice.high;
        else if (low < previousFret) s = choice.low < previousString ? (choice.high < previousString ? choice.high : choice.low) : choice.low;
        else s = std::fabs(choice.low - previousString) <= std::fabs(choice.high - previousString) ? choice.low : choice.high;
      }
      strings.push_back(s);
    } else if (high - low >= 3) {
      strings = {0, 2};
    } else {
      const double centre = (low + high) / 2.0;
      const bool upper = centre > 2.0 || (centre == 2.0 && !fresh && previousString >= 1.0);
      strings = upper ? std::vector<int>{1, 2} : std::vector<int>{0, 1};
    }
    for (int s : strings) {
      ChartNote note;
      note.time = gem.time;
      note.beat = gem.beat;
      note.stringPos = s;
      note.duration = duration;
      notes.push_back(note);
    }
    hasPrevious = true;
    previousFret = (low + high) / 2.0;
    previousString = (strings.front() + strings.back()) / 2.0;
    previousEnd = gem.time + duration;
  }
  return notes;
}

}  // namespace Kovo::Tools
