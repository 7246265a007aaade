#pragma once
// Turns one chart text (the track JSON of a song) into a TrackInfo.
//
// Chart text: {"internalCode": "...", "arrDifficulties": [{"name": "Easy", "arrStrings": [{"stringPos": 0,
// "arrNotes": [{"id": 1, "time": 1.5, "type": "Normal", "duration": 0, "attribute": "None",
// "noteIdTo": "0"}, ...]}, ...]}, ...]}. "noteIdTo" is a string holding a decimal integer; the other numbers
// are JSON numbers read as 32-bit floats (ids truncated toward zero). Every note needs its "id" and "time";
// a missing "stringPos" or "duration" reads as 0, a missing "type" as "Normal" and a missing "name" as the
// empty name. Other keys are ignored.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "songs_data/track_info.h"

namespace Kovo::Engine::SongsData {

// A chart that cannot be loaded; the message names the difficulty, block and note at fault.
class ChartLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ChartLoader {
 public:
  // Parses the text into a new chart, notes in file order and chains linked (see LinkChains). Throws
  // ChartLoadError, and returns nothing, when the text is not JSON; when "arrDifficulties", "arrStrings",
  // "arrNotes", "attribute", "noteIdTo", or a note's "id" or "time" is missing, or any known key is of the
  // wrong JSON type; when "noteIdTo" is not a string holding an integer; when "attribute" is not a
  // NoteAttribute name (exact case); when a difficulty name repeats, or a string block gives "stringPos" or
  // "arrNotes" twice; when a number does not fit its field;
  // when a "stringPos" is not 0, 1 or 2; or when a chain loops back on itself.
  // What loads but is likely a mistake (links naming no note, a string split over several blocks) is
  // described in `warnings`, one line per kind and difficulty, when it is given.
  static std::shared_ptr<TrackInfo> Load(std::string_view json, std::vector<std::string>* warnings = nullptr);

  // Links the chains of one difficulty whose notes are in reading order: each note's parent is the first
  // note whose noteIdTo is its id (none for id 0), its child the first note whose id is its noteIdTo (none
  // for 0 or an id that names no note). Returns a note whose chain of children or parents loops back on
  // itself, or null when there is no loop (the links are set either way).
  static const NoteInfo* LinkChains(DifficultyNotes& notes);
};

}  // namespace Kovo::Engine::SongsData
