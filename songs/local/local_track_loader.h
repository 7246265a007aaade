#pragma once
// Makes a local song ready to play, as the song database's local source: the device copies the song into the
// game's own storage, the copy is read and decoded off the main thread, and its chart is generated at once
// at the difficulty asked for (AnalyzerBridge, which reads a cached chart of the same file when it has one).
// A copy that fails, a file that cannot be read and a clip that decodes to nothing are reported to the caller
// with their reason; no analysis starts then.
#include <functional>
#include <memory>
#include <string>

#include "songs_data/song_data_base.h"
#include "platform/core/routine.h"

namespace Kovo {

class LocalTrackLoader {
 public:
  // The device's private copy: takes a path or address and answers the copy's path; throws on failure.
  using CopyFunction = std::function<std::string(const std::string& pathOrUri)>;

  // Installs the local source of the song database (and, with an empty function, removes it).
  static void Install(CopyFunction copy);

  // Copies, loads and starts the analysis in a routine on `host`; calls onLoaded exactly once unless the
  // routine is stopped first.
  static Platform::RoutineHandle Load(Platform::Component& host, const Engine::SongsData::SongListTrackJson& track,
                                      Engine::SongsData::SongDataBase::LoadedCallback onLoaded, CopyFunction copy);

  // Starts the chart of a loaded local song (stopping the running analysis); true when there was nothing
  // to start for a classic song.
  static bool StartAnalyzingTrack(const Engine::SongsData::SongListTrackJson& track,
                                  std::shared_ptr<Platform::AudioClip> clip, int difficulty);
  // The difficulty changed while a local song is selected: its chart is generated again at `difficulty`
  // from the loaded clip. False when no local song is loaded.
  static bool AnalyzeTrack(int difficulty);
};

}  // namespace Kovo
