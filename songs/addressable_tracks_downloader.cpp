#include "songs/addressable_tracks_downloader.h"

#include "platform/audio/audio_clip.h"
#include "platform/content/content_system.h"
#include "platform/core/component.h"
#include "platform/core/log.h"
#include "songs/folders/player_song_folders.h"

namespace Kovo {
namespace {

using Engine::SongsData::SongListTrackJson;
using Platform::ContentSystem;

// Calls onProgress with the operation's fraction every frame until it is done.
template <typename Op>
Platform::Routine Follow(std::shared_ptr<Op> op, const AddressableTracksDownloader::ProgressCallback& onProgress) {
  while (!op->IsDone()) {
    if (onProgress) onProgress(op->Progress());
    co_await Platform::NextFrame();
  }
}

Platform::Routine GetTrackSteps(SongListTrackJson track, AddressableTracksDownloader::ProgressCallback onProgress,
                                AddressableTracksDownloader::DownloadedCallback onDownloaded) {
  auto& content = ContentSystem::Instance();
  auto report = [&](bool ok, std::shared_ptr<Platform::AudioClip> clip, const std::string& error) {
    if (onDownloaded) onDownloaded(ok, std::move(clip), track, error);
  };
  const std::string key = track.GetFileSystemPath();

  // Size stage: only tells whether the key exists and can be reached; the size itself is not needed.
  auto size = content.GetDownloadSizeAsync(key);
  co_await Follow(size, onProgress);
  if (!size->Succeeded()) {
    Platform::Log::Error("Download size of ", key, " failed: ", size->Error());
    report(false, nullptr, size->Error());
    co_return;
  }

  // Download stage.
  auto download = content.DownloadDependenciesAsync(key);
  co_await Follow(download, onProgress);
  if (!download->Succeeded()) {
    Platform::Log::Error("Download of ", key, " failed: ", download->Error());
    report(false, nullptr, download->Error());
    content.Release(download);
    co_return;
  }
  // Written before the clip loads: a later load failure leaves the song marked as downloaded.
  track.SetOggDownloaded(true);

  auto load = content.LoadAssetAsync(key);
  while (!load->IsDone()) {
    // The download's fraction, which stays at 1, so a progress display holds at 100 %.
    if (onProgress) onProgress(download->Progress());
    co_await Platform::NextFrame();
  }
  if (load->Succeeded()) {
    // The caller owns the clip from here on: the content system's reference goes, so a clip lives exactly as
    // long as someone plays or keeps it, instead of every previewed song staying decoded until the game ends.
    std::shared_ptr<Platform::AudioClip> clip = load->ResultAs<Platform::AudioClip>();
    content.Release(load);
    if (clip) {
      report(true, std::move(clip), "");
    } else {
      Platform::Log::Error("The content under ", key, " is not an audio clip: Null Clip!");
      report(false, nullptr, "Null Clip!");
    }
  } else {
    Platform::Log::Error("Load of ", key, " failed: ", load->Error());
    content.Release(load);
    report(false, nullptr, load->Error());
  }
  content.Release(download);
}

}  // namespace

void AddressableTracksDownloader::GetTrack(Platform::Component& host, const SongListTrackJson& track,
                                           ProgressCallback onProgress, DownloadedCallback onDownloaded) {
  // A song of the player's own folders plays from the folder's files, not from the content bundles.
  if (PlayerSongFolders* folders = PlayerSongFolders::Instance(); folders && folders->Find(track.code)) {
    folders->LoadClip(host, track, std::move(onDownloaded));
    return;
  }
  (void)host.StartRoutine(GetTrackSteps(track, std::move(onProgress), std::move(onDownloaded)));
}

}  // namespace Kovo
