#pragma once
// Turns a chart back into its text (the track JSON ChartLoader reads), so that a chart made in code, such as
// a local song's generated chart, can be looked at, shared and loaded again.
#include <string>

#include "songs_data/track_info.h"

namespace Kovo::Engine::SongsData {

class ChartTextWriter {
 public:
  // The chart text: every difficulty in Difficulties order (then any other name), one string block per
  // string 0 to 2 holding that string's notes in time order. Note times keep their float value exactly
  // through a load; the attribute written is the note's NoteAttribute. Loading the text gives the same
  // notes per difficulty and string (ids, times, types, durations, attributes, links).
  static std::string Write(const TrackInfo& track);
};

}  // namespace Kovo::Engine::SongsData
