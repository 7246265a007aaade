#pragma once
// Downloads (when needed) and loads the audio of one classic song, reporting progress and one result. It
// keeps no state: each request is a routine on a host component given by the caller, and ends silently when
// the host is destroyed.
#include "songs_data/song_data_base.h"

namespace Kovo {

class AddressableTracksDownloader {
 public:
  using ProgressCallback = Engine::SongsData::SongDataBase::ProgressCallback;
  using DownloadedCallback = Engine::SongsData::SongDataBase::LoadedCallback;

  // Asks the download size of the song's audio key, downloads its bundle, marks the song downloaded, then
  // loads the clip; onProgress(fraction) runs every frame meanwhile, onDownloaded(ok, clip, track, error) once
  // at the end (error empty on success). A retry after a failure starts again from the size.
  static void GetTrack(Platform::Component& host, const Engine::SongsData::SongListTrackJson& track,
                       ProgressCallback onProgress, DownloadedCallback onDownloaded);
};

}  // namespace Kovo
