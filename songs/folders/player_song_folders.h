#pragma once
// The player's own song folders: folders in the common MIDI-chart layout (song.ini, notes.mid, song.ogg,
// optional guitar.ogg) dropped into the songs folder (`songs/` in the persistent-data directory, or the folder
// given with --songs-dir). When it wakes, a worker thread imports the folders that are new or changed since the
// last run with the content build's importer and takes the others from the cache (song_folder_cache.h); the
// main loop never waits for it. A folder that cannot be imported is kept with the reason and stops nothing.
//
// An imported song is a classic song with a chart: its record carries a code of its own ("Folder_" and the
// code of its title, "_2" and on for a second song of the same title), so its bests are kept like any song's;
// its audio is played from the folder's own files.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "song_import/song_folder_importer.h"
#include "songs_data/song_data_base.h"
#include "songs_data/song_list_track_json.h"
#include "songs_data/track_info.h"
#include "platform/core/component.h"

namespace Kovo {

// One folder as the song list shows it.
struct PlayerSongFolder {
  std::string folderName;  // as UTF-8 text
  std::filesystem::path path;
  std::string error;       // empty: the song plays; else the detail, in English, for the log
  Tools::ImportProblem problem = Tools::ImportProblem::None;  // the kind of the error, for the player
  Engine::SongsData::SongListTrackJson record;     // when it plays
  std::shared_ptr<Engine::SongsData::TrackInfo> chart;  // when it plays
  bool importedThisRun = false;  // false: taken from the cache
};

class PlayerSongFolders : public Platform::Component {
 public:
  // The prefix of every imported song's code, which keeps them apart from the catalogue's songs.
  static constexpr std::string_view kCodePrefix = "Folder_";

  // The live instance, or null.
  static PlayerSongFolders* Instance() { return instance; }
  // The songs folder of the run (--songs-dir); empty: `songs` in the persistent-data directory.
  static void SetSongsDir(std::string dir);
  static std::filesystem::path SongsDir();
  // The cache file in the persistent-data directory.
  static std::filesystem::path CachePath();
  // Called on the worker thread before each folder that is imported (not taken from the cache), with the
  // folder's name; empty: nothing. Tests hold the import there to look at the screens meanwhile.
  using ImportGate = std::function<void(const std::string& folderName)>;
  static void SetImportGate(ImportGate gate);

  // The worker has finished: Folders() is complete.
  bool Done() const { return _done.load(std::memory_order_acquire); }
  // Progress while it works: folders looked at and folders found (0 until the songs folder is read).
  int FoldersDone() const { return _progress.done.load(std::memory_order_relaxed); }
  int FoldersTotal() const { return _progress.total.load(std::memory_order_relaxed); }
  // Every folder in folder-name order, once Done(); empty before.
  const std::vector<PlayerSongFolder>& Folders() const;
  // The playable folder of an imported song's code, or null (also before Done()).
  const PlayerSongFolder* Find(std::string_view code) const;
  // Folders imported (not taken from the cache) in this run, once Done().
  int ImportedThisRun() const;

  // Makes an imported song ready to play: puts its chart in the song database's chart cache (where the game
  // scene looks for it) and decodes its audio on a worker thread, mixing guitar.ogg in when there is one, then
  // calls onLoaded once on the main loop (from a routine on `host`; nothing is called if the host goes first).
  // Puts a folder's chart in the song database's chart cache, where the game scene looks a song's chart up
  // (LoadClip does it too). Nothing happens before the database is loaded or when the chart is there.
  void PublishChart(const PlayerSongFolder& folder) const;
  void LoadClip(Platform::Component& host, const Engine::SongsData::SongListTrackJson& track,
                Engine::SongsData::SongDataBase::LoadedCallback onLoaded);

  // One song's audio being decoded and mixed off the main loop.
  struct ClipJob;

  // How far an import got, read from other threads; `stop` ends it early (with no folders and no cache
  // written).
  struct ImportProgress {
    std::atomic<bool> stop{false};
    std::atomic<int> done{0};
    std::atomic<int> total{0};
  };
  // The whole import on the calling thread: the folders of `songsDir` in folder-name order, each from the
  // cache file when its files did not change, else imported (and the cache written again). What the
  // instance's worker runs; `kovo --list-songs` calls it directly.
  static std::vector<PlayerSongFolder> Import(const std::filesystem::path& songsDir,
                                              const std::filesystem::path& cachePath, ImportProgress& progress);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Work(std::filesystem::path songsDir, std::filesystem::path cachePath);
  void ReapClipJobs();

  static inline PlayerSongFolders* instance = nullptr;
  std::thread _worker;
  ImportProgress _progress;
  std::atomic<bool> _done{false};
  std::vector<PlayerSongFolder> _folders;  // written by the worker before _done, read after
  std::vector<std::shared_ptr<ClipJob>> _clipJobs;
};

}  // namespace Kovo
