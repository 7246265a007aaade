#pragma once
// Checks a chart text against the game's track JSON rules before it ships.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "song_import/chart_note.h"

namespace Kovo::Tools {

// What one difficulty of a checked chart holds.
struct DifficultyStats {
  int notes = 0;
  std::map<std::string, int> types;       // note count per type text
  std::map<std::string, int> attributes;  // note count per attribute text
  int chains = 0;                         // chains of two or more notes
  int crossStringChains = 0;              // chains with at least one step onto another string
  int largestChord = 0;                   // most notes starting at one instant
  int fireHolds = 0;                      // Large notes with the Fire attribute (continuous fire)
  int fireTaps = 0;                       // other notes with the Fire attribute (one burst)
  double firstTime = 0;
  double lastTime = 0;
};

// The outcome of a check: the problems found (none for a good chart) and per-difficulty figures.
struct ChartCheckReport {
  std::vector<std::string> errors;
  std::string internalCode;
  std::array<DifficultyStats, kDifficultyCount> difficulties;
  bool Ok() const { return errors.empty(); }
};

// Validates chart texts: the file layout the game's loader reads (key names and JSON types, exact type and
// attribute names, "noteIdTo" as a text holding an integer) and what makes a chart playable (all four
// difficulties, unique positive ids, links that name a later note, strings 0-2, no string carrying two
// overlapping notes, chords of at most two strings).
class ChartValidator {
 public:
  // Checks `text`; `audioLength` (seconds, 0 to skip) bounds the note times.
  static ChartCheckReport Check(const std::string& text, double audioLength = 0);
};

}  // namespace Kovo::Tools
