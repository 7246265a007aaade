#pragma once
// Turns an authored chart into the game's chart text (track JSON).
#include <string>

#include "song_import/chart_note.h"

namespace Kovo::Tools {

// Writes charts in the game's track JSON layout: one difficulty object per difficulty, one string block per
// string, notes with ids counting from 1 in time order and chains linked through "noteIdTo".
class ChartWriter {
 public:
  // The note type text of the note at `index`: chain notes are "Connected" (first) and "Node" (later),
  // held notes "Large", star notes "Star", the rest "Normal".
  static const char* NoteTypeName(const DifficultyChart& notes, size_t index);
  // The chart text of `chart`; notes must be time-ordered within each difficulty.
  static std::string Write(const AuthoredChart& chart);
};

}  // namespace Kovo::Tools
