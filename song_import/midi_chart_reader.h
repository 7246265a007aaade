#pragma once
// Reads the guitar chart of a song folder's notes.mid.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "song_import/fret_folder.h"
#include "song_import/meter_map.h"
#include "song_import/star_marker.h"

namespace Kovo::Tools {

// What a five-fret MIDI chart holds, with times from its tempo map.
struct MidiChart {
  std::array<std::vector<FretGem>, 4> difficulties;  // easy, medium, hard, expert; time-ordered
  std::vector<StarPhrase> starPhrases;                // star power phrases, seconds
  MeterMap meter;                                     // time signatures, in quarter notes
  std::vector<double> beatTimes;                      // time of every quarter-note beat from 0 to the end
  int beatsPerBarAtStart = 4;
  double lengthSeconds = 0;
};

// Reads MIDI files in the common five-fret layout: per difficulty five notes from 60 (easy), 72 (medium),
// 84 (hard) and 96 (expert), star power on note 116 (or 103). The guitar track is the one named
// "PART GUITAR" when there is one, else every track.
//
// The file is read by a small reader of its own that checks every length against the bytes it has: chunk
// lengths within the file, variable-length numbers of at most four bytes within their track, running status,
// meta and system-exclusive lengths. (General MIDI libraries check these with assertions that end the
// process, and validating the whole structure for one of them is as much code as reading it.) Only what a
// chart needs is kept: notes, tempo changes, time signatures and track names.
class MidiChartReader {
 public:
  // The MIDI key of fret 0 for each difficulty.
  static constexpr std::array<int, 4> kFirstKey = {60, 72, 84, 96};
  // Songs end within this many seconds; a longer chart is refused.
  static constexpr double kMaxSeconds = 30 * 60;
  // A chart has at most this many quarter-note beats (30 minutes at an average of 3,000 beats a minute), so
  // that an absurd tempo cannot make the beat grid without end.
  static constexpr long long kMaxBeats = 90000;

  // Reads `path`; on failure returns false with the reason in `error`.
  static bool Read(const std::string& path, MidiChart& chart, std::string& error);
  // Reads a whole MIDI file held in `bytes`.
  static bool ReadBytes(std::string_view bytes, MidiChart& chart, std::string& error);
};

}  // namespace Kovo::Tools
