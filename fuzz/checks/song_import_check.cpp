// The whole song importer (song_import/song_folder_importer.h): a song folder becomes a chart the game
// loads, or is skipped with a reason and leaves nothing behind. The input is the folder's song.ini followed by
// its notes.mid (split at the first "MThd"; no song.ini when nothing comes before it); the audio is a fixed
// clip of kAudioSeconds. An imported folder gives a chart text that the game's chart loader accepts and whose
// promises hold (CheckChartLoader), with the note counts of the report, every note within the audio, written
// whole to the output folder with a record that is valid UTF-8 JSON naming the song.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "songs_data/chart_loader.h"
#include "fuzz/checks/fuzz_checks.h"
#include "platform/core/file_util.h"
#include "platform/core/utf8.h"
#include "tools/common/vorbis_encoder.h"
#include "song_import/chart_note.h"
#include "song_import/song_folder_importer.h"

namespace Kovo::Fuzz {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReader = "SongFolderImporter";
// Long enough for the test fixtures' charts and the start of real songs; the rest of a chart is cut off.
constexpr double kAudioSeconds = 40;
// A low rate keeps making the clip quick; the importer only reads its length.
constexpr int kAudioRate = 8000;

void Write(const fs::path& path, std::string_view bytes) {
  std::string error;
  if (!Platform::WriteFileAtomic(path.string(), bytes, false, &error))
    throw std::runtime_error("cannot write " + path.string() + ": " + error);
}

// A folder of this process with the song folder and the import's output, removed when the process ends.
class Workspace {
 public:
  Workspace() {
    _root = fs::temp_directory_path() / ("kovo-fuzz-import-" + std::to_string(::getpid()));
    fs::remove_all(_root);
    fs::create_directories(Song());
    std::vector<float> silence(static_cast<std::size_t>(kAudioSeconds * kAudioRate), 0.0f);
    const Tools::VorbisChannel channel{silence.data(), 1};
    Tools::VorbisSettings settings;
    settings.sampleRate = kAudioRate;
    settings.quality = 0.0f;
    std::string ogg;
    std::string error;
    if (!Tools::VorbisEncoder::Encode({&channel, 1}, silence.size(), settings, ogg, error))
      throw std::runtime_error("cannot make the test clip: " + error);
    Write(Song() / "song.ogg", ogg);
  }
  ~Workspace() {
    std::error_code ec;
    fs::remove_all(_root, ec);
  }
  fs::path Song() const { return _root / "Fuzz Song"; }
  fs::path Out() const { return _root / "out"; }

 private:
  fs::path _root;
};

Workspace& Space() {
  static Workspace space;
  return space;
}

std::vector<fs::path> FilesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  return files;
}

void CheckOneLine(const std::string& text, const std::string& what) {
  if (text.empty() || !Platform::Utf8::IsValid(text) || text.find('\n') != std::string::npos)
    Broken(kReader, what + " is not one line of UTF-8 text: " + text);
}

void CheckImported(const Tools::ImportResult& result) {
  const auto& text = result.chartText;
  if (!CheckChartLoader(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
    Broken(kReader, "the game's chart loader refuses an imported chart");
  const auto track = Engine::SongsData::ChartLoader::Load(text);
  for (std::size_t d = 0; d < Tools::kDifficultyNames.size(); ++d) {
    const auto* notes = track->FindDifficulty(Tools::kDifficultyNames[d]);
    const std::size_t count = notes ? notes->arrNotes.size() : 0;
    if (count != static_cast<std::size_t>(result.noteCounts[d]))
      Broken(kReader, std::string("the report counts other notes than the chart has in ") + Tools::kDifficultyNames[d]);
    if (!notes) continue;
    for (const auto& note : notes->arrNotes)
      if (note->time < 0 || note->time + note->duration > result.record.duration + 0.001)
        Broken(kReader, std::string("a note of ") + Tools::kDifficultyNames[d] + " lies outside the audio");
  }
  const Tools::CatalogueRecord& record = result.record;
  CheckOneLine(record.code, "the song code");
  CheckOneLine(record.name, "the song name");
  if (record.name.find_first_of("\"\\") != std::string::npos) Broken(kReader, "the song name holds a quote or backslash");
  CheckOneLine(record.style, "the song style");
  for (const std::string& note : result.notes) CheckOneLine(note, "a line of the report");

  const fs::path out = Space().Out();
  const auto chart = Platform::ReadFile((out / "charts" / (record.song + ".json")).string());
  if (!chart || *chart != text) Broken(kReader, "the chart file written is not the chart text");
  const auto written = Platform::ReadFile((out / "records" / (record.song + ".json")).string());
  if (!written || !Platform::Utf8::IsValid(*written) || !nlohmann::json::accept(*written))
    Broken(kReader, "the record file written is not valid UTF-8 JSON");
  if (FilesUnder(out).size() != 2) Broken(kReader, "the import wrote other files than its chart and record");
}

}  // namespace

bool CheckSongImport(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Workspace& space = Space();
  const std::size_t midiAt = std::min(bytes.find("MThd"), bytes.size());
  std::error_code ec;
  fs::remove(space.Song() / "song.ini", ec);
  if (midiAt > 0) Write(space.Song() / "song.ini", bytes.substr(0, midiAt));
  Write(space.Song() / "notes.mid", bytes.substr(midiAt));
  fs::remove_all(space.Out(), ec);

  Tools::ImportOptions options;
  options.outDir = space.Out().string();
  options.writeAudio = false;
  const Tools::ImportResult result = Tools::SongFolderImporter().Import(space.Song().string(), options);
  if (!result.ok) {
    CheckOneLine(result.error, "the reason a folder is skipped");
    if (!FilesUnder(space.Out()).empty()) Broken(kReader, "a skipped folder left files behind");
    return false;
  }
  CheckImported(result);
  return true;
}

}  // namespace Kovo::Fuzz
