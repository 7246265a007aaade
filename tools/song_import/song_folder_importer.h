#pragma once
// Imports one song folder in the common five-fret MIDI layout into the game's song content.
#include <map>
#include <string>
#include <vector>

#include "tools/song_import/catalogue_record.h"
#include "tools/song_import/chart_pipeline.h"

namespace Kovo::Tools {

// How a folder is imported.
struct ImportOptions {
  std::string outDir;         // receives charts/<song>.json, audio/<song>.ogg and records/<song>.json
  std::string recordPath;     // where the record goes instead of records/<song>.json, when set
  bool writeAudio = true;     // false: check the audio but write only the chart and the record
  bool toDownload = false;    // the song's audio goes to a remote bundle
  std::string code;           // song code; from the song's name (SongCode::FromName) when empty
  std::string style = "Rock"; // genre, unless song.ini names one
  std::string copyright;      // written into the audio's tags when set
  float quality = 0.4f;       // Vorbis quality
};

// The outcome of one folder's import.
struct ImportResult {
  bool ok = false;
  std::string error;               // why the folder was skipped
  std::vector<std::string> notes;  // what the import did or noticed, for the report
  CatalogueRecord record;
  std::string chartText;
  std::array<int, kDifficultyCount> noteCounts{};
  double seconds = 0;              // time the import took
};

// Reads song.ini (name, artist, genre, delay), notes.mid (the four difficulties, star power, tempo map),
// song.ogg and an optional guitar.ogg; builds the four difficulties through the chart pipeline, checks the
// chart, and writes the chart text, one mixed OGG clip and the catalogue record. Texts may come in any common
// encoding and reach the outputs as UTF-8. A folder that lacks a chart, holds no notes, has a damaged chart or
// unreadable audio, lasts longer than MidiChartReader::kMaxSeconds, or whose song.ini gives a number that is
// not a plain decimal in range, is skipped with the reason, and nothing is written for it.
class SongFolderImporter {
 public:
  // Imports `folder`.
  ImportResult Import(const std::string& folder, const ImportOptions& options) const;
};

}  // namespace Kovo::Tools
