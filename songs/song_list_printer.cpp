/*
 * Writes songs as JSON lines, building catalogue records and playable folders with the same two
 * helpers so that both carry the same fields and note counts. LoadAndPrint runs the whole
 * sequence: register the loaders, poll the database load to its end or the deadline, print the
 * catalogue, release the load, then import and print the folders. A chart or folder with an error
 * costs only its own line, while a failed database stops the run before any folder is imported.
 */
#include "songs/song_list_printer.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string>
#include <ostream>
#include <thread>

#include <nlohmann/json.hpp>

#include "songs_data/chart_enums.h"
#include "songs_data/kovo_version.h"
#include "songs_data/song_data_base.h"
#include "platform/content/content_system.h"
#include "songs/folders/player_song_folders.h"
#include "songs/game_content_loaders.h"

namespace Kovo {

using Engine::SongsData::SongDataBase;

namespace {
// The shortest decimal that reads back as the 32-bit duration (76.4, not 76.4000015258789).
double AsWritten(float value) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  // to_chars writes no terminating NUL, so the range is copied into a string before strtod reads
  // it.
  return std::strtod(std::string(text, end).c_str(), nullptr);
}

nlohmann::ordered_json RecordLine(const Engine::SongsData::SongListTrackJson& record) {
  nlohmann::ordered_json line;
  line["code"] = record.code;
  line["name"] = record.name;
  line["style"] = record.style;
  line["duration"] = AsWritten(record.duration);
  line["toDownload"] = record.toDownload;
  return line;
}

nlohmann::ordered_json NoteCounts(const Engine::SongsData::TrackInfo& chart) {
  using Engine::SongsData::Difficulties;
  // Starts as an object so that a chart with none of the four difficulties prints {} instead of
  // null; a missing one is left out, not counted as 0.
  nlohmann::ordered_json notes = nlohmann::ordered_json::object();
  for (Difficulties d : {Difficulties::Easy, Difficulties::Medium, Difficulties::Hard, Difficulties::Legend})
    if (const auto* difficulty = chart.FindDifficulty(Engine::SongsData::ToString(d)))
      notes[std::string(Engine::SongsData::ToString(d))] = difficulty->arrNotes.size();
  return notes;
}

// Names may hold any bytes a player's files had; an invalid one is replaced rather than thrown over.
std::string Dump(const nlohmann::ordered_json& line) {
  // Indent -1 keeps the object on one line, and a line break inside a name is escaped, so one
  // record stays one line.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

void SongListPrinter::Print(SongDataBase& database, std::ostream& out) {
  for (const auto& record : database.TracksList().arrTracks) {
    nlohmann::ordered_json line = RecordLine(record);
    try {
      // The right side is evaluated first, so a throw leaves no "notes" key behind.
      line["notes"] = NoteCounts(*database.GetTrackJson(record.code));
    } catch (const std::exception& e) {
      line["chartError"] = e.what();
    }
    out << Dump(line) << '\n';
  }
}

void SongListPrinter::PrintFolders(const std::vector<PlayerSongFolder>& folders, std::ostream& out) {
  for (const PlayerSongFolder& folder : folders) {
    nlohmann::ordered_json line;
    if (folder.error.empty() && folder.chart) {
      line = RecordLine(folder.record);
      line["folder"] = folder.folderName;
      line["notes"] = NoteCounts(*folder.chart);
    } else {
      line["folder"] = folder.folderName;
      line["folderError"] = folder.error;
    }
    out << Dump(line) << '\n';
  }
}

int SongListPrinter::LoadAndPrint(std::ostream& out, std::ostream& err, double timeoutSeconds) {
  RegisterGameContentLoaders();
  auto& content = Platform::ContentSystem::Instance();
  auto load = content.LoadAssetAsync<SongDataBase>(KovoVersion::GetPrefix() + "Songs/SongDataBase");
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (!load->IsDone() && std::chrono::steady_clock::now() < end) {
    Platform::ContentSystem::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Asked after the loop, so a load that finished in the last poll counts even past the deadline;
  // IsDone then tells a failure from a timeout.
  if (!load->Succeeded()) {
    err << "The song database couldn't be loaded: " << (load->IsDone() ? load->Error() : "timed out") << '\n';
    return 1;
  }
  try {
    Print(*load->ResultAs<SongDataBase>(), out);
  } catch (const std::exception& e) {
    err << "The song catalogue couldn't be read: " << e.what() << '\n';
    content.Release(load);
    return 1;
  }
  content.Release(load);
  PlayerSongFolders::ImportProgress progress;
  PrintFolders(PlayerSongFolders::Import(PlayerSongFolders::SongsDir(), PlayerSongFolders::CachePath(), progress), out);
  return 0;
}

}  // namespace Kovo
