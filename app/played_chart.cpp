/*
 * Rebuilds the chart of the last song from what SessionData still holds and saves it as text. The
 * notes come from the analyzer for a song from the phone and from the song database otherwise;
 * both branches store them under the same difficulty name in one TrackInfo, which is then written
 * out. The session must therefore still describe the played song when Write is called.
 */
#include "app/played_chart.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/session_data.h"
#include "platform/core/file_util.h"
#include "songs/local/analyzer_bridge.h"
#include "songs_data/chart_enums.h"
#include "songs_data/chart_text_writer.h"
#include "songs_data/song_data_base.h"
#include "songs_data/track_info.h"

namespace Kovo::App {

namespace fs = std::filesystem;
using Engine::SongsData::Difficulties;
using Engine::SongsData::SongDataBase;
using Engine::SongsData::TrackInfo;

namespace {
// The result is always false, so a check can set its reason and leave in one statement. A null
// error drops the reason.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}
}  // namespace

bool PlayedChart::CanWrite(const std::string& path, std::string* error) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return Fail(error, "\"" + path + "\" is a folder");
  fs::path folder = fs::path(path).parent_path();
  // A bare name such as "chart.txt" has no parent path and means the current folder.
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) return Fail(error, "the folder \"" + folder.string() + "\" does not exist");
  // A probe file beside the target: the atomic write makes its temporary file there too.
  const fs::path probe = folder / (".kovo-chart-probe-" + std::to_string(::getpid()));
  {
    // The target itself is not opened, so a chart already there stays as it is. The process id in
    // the name keeps two runs from sharing a probe, and the inner block closes the stream before
    // the file is removed.
    std::ofstream out(probe, std::ios::binary);
    if (!out) return Fail(error, "no file can be written in the folder \"" + folder.string() + "\"");
  }
  // A failed removal is ignored, as the folder has already shown that it takes a file.
  fs::remove(probe, ec);
  return true;
}

bool PlayedChart::Write(const std::string& path, std::string* error) {
  const SessionData* session = SessionData::Instance();
  if (!session || session->codeSelectedSong.empty()) return Fail(error, "no song was played");
  const std::string code = session->codeSelectedSong;
  const std::string name(Engine::SongsData::ToString(static_cast<Difficulties>(session->selectedDifficulty)));
  TrackInfo track;
  // The difficulty played alone.
  track.arrDifficulties.clear();
  track.internalCode = code;
  track.name = session->selectedTrack.name;
  track.duration = session->selectedTrack.duration;
  track.style = session->selectedTrack.style;
  if (session->selectedTrack.isFromPhone) {
    AnalyzerBridge* analyzer = AnalyzerBridge::Instance();
    if (!analyzer) return Fail(error, "there is no chart generator");
    // Half a chart would be shared as if it were the song's.
    if (!analyzer->IsChartComplete()) return Fail(error, "the chart was still being generated when the run ended");
    track.arrDifficulties[name] = analyzer->Notes();
  } else {
    SongDataBase* database = SongDataBase::Instance();
    if (!database) return Fail(error, "there is no song database");
    try {
      const auto chart = database->GetTrackJson(code);
      // A missing chart and a missing difficulty both leave notes null and share one reason.
      const auto* notes = chart ? chart->FindDifficulty(name) : nullptr;
      if (!notes) return Fail(error, "the song \"" + code + "\" has no " + name + " chart");
      track.arrDifficulties[name] = *notes;
    } catch (const std::exception& e) {
      return Fail(error, "the chart of \"" + code + "\" couldn't be read: " + e.what());
    }
  }
  // The whole text is built before the file write begins, so every failure above leaves the target
  // untouched.
  return Platform::WriteFileAtomic(path, Engine::SongsData::ChartTextWriter::Write(track), false, error);
}

}  // namespace Kovo::App
