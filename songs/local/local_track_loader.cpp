#include "songs/local/local_track_loader.h"

#include <chrono>
#include <future>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clip_load.h"
#include "platform/core/component.h"
#include "platform/core/file_util.h"
#include "platform/core/log.h"
#include "songs/local/analyzer_bridge.h"

namespace Kovo {
namespace {

using Engine::SongsData::SongDataBase;
using Engine::SongsData::SongListTrackJson;

// The file's bytes and their content key, read off the main thread.
struct ReadSong {
  std::string bytes;
  std::string contentKey;
  bool ok = false;
};

// A read whose load was stopped (the player chose another song, or left the list) runs to its end on its
// own: its future waits here, not in the stopped routine, whose frame would otherwise block the main loop in
// the future's destructor until a slow disk answers. Finished ones are dropped whenever another one comes.
void AbandonRead(std::future<ReadSong> reading) {
  static std::vector<std::future<ReadSong>> abandoned;
  std::erase_if(abandoned, [](const std::future<ReadSong>& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  abandoned.push_back(std::move(reading));
}

// Holds the read of the routine; hands it to AbandonRead when the routine ends before it does.
struct PendingRead {
  std::future<ReadSong> future;
  PendingRead() = default;
  PendingRead(const PendingRead&) = delete;
  PendingRead& operator=(const PendingRead&) = delete;
  ~PendingRead() {
    if (future.valid() && future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) AbandonRead(std::move(future));
  }
};

// The content key of the loaded song, for the chart cache of a re-analysis.
std::string& LoadedContentKey() {
  static std::string key;
  return key;
}

Platform::Routine CopySongFromFileSystem(SongListTrackJson track, SongDataBase::LoadedCallback onLoaded,
                                         LocalTrackLoader::CopyFunction copy) {
  std::string path;
  try {
    if (!copy) throw std::runtime_error("no device to copy the song with");
    path = copy(track.GetFileSystemPath());
  } catch (const std::exception& e) {
    Platform::Log::Error("The song could not be copied: ", e.what());
    if (onLoaded) onLoaded(false, nullptr, std::nullopt, e.what());
    co_return;
  }
  Platform::Log::Info("path: file://", path);
  PendingRead reading;
  reading.future = std::async(std::launch::async, [path] {
    ReadSong read;
    if (auto bytes = Platform::ReadFile(path)) {
      read.contentKey = AnalyzerBridge::ContentKeyOf(*bytes);
      read.bytes = std::move(*bytes);
      read.ok = true;
    }
    return read;
  });
  co_await Platform::WaitUntil(
      [&reading] { return reading.future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  ReadSong read = reading.future.get();
  if (!read.ok) {
    const std::string error = "The song's copy could not be read: " + path;
    Platform::Log::Error(error);
    if (onLoaded) onLoaded(false, nullptr, std::nullopt, error);
    co_return;
  }
  const std::string contentKey = read.contentKey;
  auto load = Platform::AudioClipLoad::FromMemory(std::move(read.bytes), track.name.empty() ? track.code : track.name);
  co_await load;
  std::shared_ptr<Platform::AudioClip> clip = load->Succeeded() ? load->Clip() : nullptr;
  if (!clip || clip->length() <= 0) {
    if (!load->Error().empty()) Platform::Log::Error("The song could not be decoded: ", load->Error());
    if (onLoaded) onLoaded(false, nullptr, std::nullopt, "Clip is null");
    co_return;
  }
  SongDataBase* database = SongDataBase::Instance();
  const int difficulty = database ? database->difficultySelectedToAnalyzeLocalSong() : 0;
  if (database) {
    database->clipToAnalize() = clip;
    // Set here so that a difficulty change on the list can generate the chart again from this clip.
    database->TrackJsonSelected() = track;
  }
  LoadedContentKey() = contentKey;
  LocalTrackLoader::StartAnalyzingTrack(track, clip, difficulty);
  if (onLoaded) onLoaded(true, clip, track, "");
}

}  // namespace

void LocalTrackLoader::Install(CopyFunction copy) {
  if (!copy) {
    SongDataBase::SetLocalTrackSource({});
    return;
  }
  SongDataBase::SetLocalTrackSource([copy](Platform::Component& host, const SongListTrackJson& track,
                                           SongDataBase::LoadedCallback onLoaded) {
    return Load(host, track, std::move(onLoaded), copy);
  });
}

Platform::RoutineHandle LocalTrackLoader::Load(Platform::Component& host, const SongListTrackJson& track,
                                               SongDataBase::LoadedCallback onLoaded, CopyFunction copy) {
  return host.StartRoutine(CopySongFromFileSystem(track, std::move(onLoaded), std::move(copy)));
}

bool LocalTrackLoader::StartAnalyzingTrack(const SongListTrackJson& track, std::shared_ptr<Platform::AudioClip> clip,
                                           int difficulty) {
  if (!track.isFromPhone || !clip) return true;
  Platform::Log::Info("StartAnalyzingTrack enter");
  AnalyzerBridge* bridge = AnalyzerBridge::Instance();
  if (!bridge) {
    Platform::Log::Error("A local song's chart needs the chart generator, which is not there");
    return false;
  }
  bridge->StopAudioAnalysis();
  return bridge->InitAudioAnalysis(std::move(clip), difficulty, track.code, LoadedContentKey());
}

bool LocalTrackLoader::AnalyzeTrack(int difficulty) {
  SongDataBase* database = SongDataBase::Instance();
  if (!database) return false;
  database->SetDifficultySelectedToAnalyzeLocalSong(difficulty);
  if (!database->TrackJsonSelected() || !database->clipToAnalize()) return false;
  return StartAnalyzingTrack(*database->TrackJsonSelected(), database->clipToAnalize(), difficulty);
}

}  // namespace Kovo
