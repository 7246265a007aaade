#pragma once
// Imports one song folder in the common five-fret MIDI layout into the game's song content.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "song_import/audio_buffer.h"
#include "song_import/catalogue_record.h"
#include "song_import/chart_pipeline.h"

namespace Kovo::Tools {

// Encodes the mixed clip of a song (quality -0.1 to 1, the stream's serial number, Vorbis comment tags) into
// `out`; false with the reason in `error`. The content build gives its Ogg Vorbis encoder; the game, which
// plays the player's files where they are, writes no audio and needs none.
using AudioEncoder = std::function<bool(const AudioBuffer& audio, float quality, int serial,
                                        const std::map<std::string, std::string>& tags, std::string& out,
                                        std::string& error)>;

// How a folder is imported.
struct ImportOptions {
  std::string outDir;         // receives charts/<song>.json, audio/<song>.ogg and records/<song>.json
  std::string recordPath;     // where the record goes instead of records/<song>.json, when set
  bool writeAudio = true;     // false: check the audio but write only the chart and the record
  AudioEncoder encodeAudio;   // needed when outDir is set and writeAudio is true
  bool toDownload = false;    // the song's audio goes to a remote bundle
  std::string code;           // song code; from the song's name (SongCode::FromName) when empty
  std::string style = "Rock"; // genre, unless song.ini names one
  std::string copyright;      // written into the audio's tags when set
  float quality = 0.4f;       // Vorbis quality
};

// What kept a folder from importing, in words a player can be shown in every language (the error text
// holds the detail, in English, for the log).
enum class ImportProblem { None, NoChart, DamagedChart, NoAudio, DamagedAudio, SongIni, Other };
// The problem's stored name ("no-chart", ...), and back (an unknown name is Other).
std::string_view ToString(ImportProblem problem);
ImportProblem ImportProblemFromString(std::string_view name);

// The outcome of one folder's import.
struct ImportResult {
  bool ok = false;
  ImportProblem problem = ImportProblem::None;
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
