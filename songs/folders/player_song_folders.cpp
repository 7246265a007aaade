/*
 * Imports the player's song folders on a worker thread and plays their audio on demand. Awake
 * starts the worker; Import compares the folders on disk with the cache, imports the new or
 * changed ones, loads every usable chart and gives out the song codes. Work then publishes the
 * whole list at once through _done, and until then Folders and Find see an empty list. LoadClip
 * decodes one song on a thread of its own, and AwaitClip passes the outcome to the caller on the
 * main loop. OnDestroy joins every thread, since they use this object's state.
 */
#include "songs/folders/player_song_folders.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <system_error>

#include "songs_data/chart_loader.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/application.h"
#include "platform/core/file_util.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "song_import/audio_mixer.h"
#include "song_import/ogg_reader.h"
#include "song_import/song_folder_importer.h"
#include "song_import/song_folder_cache.h"

namespace Kovo {

namespace fs = std::filesystem;
using Engine::SongsData::SongDataBase;
using Engine::SongsData::SongListTrackJson;

namespace {

PlayerSongFolders::ImportGate& Gate() {
  static PlayerSongFolders::ImportGate gate;
  return gate;
}

std::string& SongsDirSetting() {
  static std::string dir;
  return dir;
}

// The code is a separate parameter because a song's final code is not the one in its imported
// record: Import adds a prefix and, for duplicates, a number.
SongListTrackJson RecordOf(const Tools::CatalogueRecord& record, const std::string& code) {
  SongListTrackJson track;
  track.code = code;
  track.name = record.name;
  track.song = record.song;
  track.duration = static_cast<float>(record.duration);
  track.durationString = record.durationString;
  track.mode = record.mode;
  track.style = record.style;
  track.dateCreated = record.dateCreated;
  track.dateUpdated = record.dateUpdated;
  return track;
}

// The chart as the game loads it; null with the reason when the game could not play it.
std::shared_ptr<Engine::SongsData::TrackInfo> LoadChart(const std::string& text, std::string& error) {
  // Exceptions are turned into text here because Import runs on a worker thread, where one that
  // escaped would end the program. The folder is then listed as broken and the others go on.
  try {
    auto chart = Engine::SongsData::ChartLoader::Load(text);
    bool anyNote = false;
    for (const auto& [name, notes] : chart->arrDifficulties) anyNote = anyNote || !notes.arrNotes.empty();
    if (!anyNote) {
      error = "the chart has no playable notes";
      return nullptr;
    }
    return chart;
  } catch (const std::exception& e) {
    error = std::string("the chart does not load: ") + e.what();
    return nullptr;
  }
}

}  // namespace

// Carries one decode from its worker to the main loop. The worker fills clip or error and stores
// finished last, with release order; readers load finished with acquire order before they touch
// the other fields. The thread must be joined before the job is destroyed, as destroying a
// joinable std::thread terminates the program.
struct PlayerSongFolders::ClipJob {
  std::thread worker;
  std::atomic<bool> finished{false};
  std::shared_ptr<Platform::AudioClip> clip;  // written by the worker before `finished`
  std::string error;
};

// Set this before Awake starts the worker: the worker reads the same static and no lock guards it.
void PlayerSongFolders::SetImportGate(ImportGate gate) { Gate() = std::move(gate); }

void PlayerSongFolders::SetSongsDir(std::string dir) { SongsDirSetting() = std::move(dir); }

fs::path PlayerSongFolders::SongsDir() {
  if (!SongsDirSetting().empty()) return SongsDirSetting();
  return fs::path(Platform::Application::PersistentDataPath()) / "songs";
}

fs::path PlayerSongFolders::CachePath() {
  return fs::path(Platform::Application::PersistentDataPath()) / "song_folders.json";
}

void PlayerSongFolders::Awake() {
  if (instance && instance != this) {
    Platform::GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  Platform::GameObject::DontDestroyOnLoad(&gameObject());
  const fs::path songsDir = SongsDir();
  // A failure to create the folder lands in ec and is ignored. A folder set through SetSongsDir is
  // not created.
  std::error_code ec;
  // The folder the player drops songs into is there from the first start, so it is easy to find.
  if (SongsDirSetting().empty()) fs::create_directories(songsDir, ec);
  // Both paths are worked out on the main thread and handed over as copies, so the worker does not
  // read the directory setting.
  _worker = std::thread([this, songsDir, cache = CachePath()] { Work(songsDir, cache); });
}

void PlayerSongFolders::OnDestroy() {
  if (instance == this) instance = nullptr;
  // The flag must be set before the join. Import checks it between folders, so the wait lasts at
  // most about one folder's import, not the whole list. Clip jobs have no such flag and are waited
  // for to their end.
  _progress.stop = true;
  if (_worker.joinable()) _worker.join();
  for (const auto& job : _clipJobs)
    if (job->worker.joinable()) job->worker.join();
  _clipJobs.clear();
}

// Until the worker is done this gives a shared empty list, so no caller reads _folders while Work
// is still filling it.
const std::vector<PlayerSongFolder>& PlayerSongFolders::Folders() const {
  static const std::vector<PlayerSongFolder> none;
  return Done() ? _folders : none;
}

// Takes the final code, prefix and number included. Broken folders are passed over, so a result
// has a filled record and a chart.
const PlayerSongFolder* PlayerSongFolders::Find(std::string_view code) const {
  for (const PlayerSongFolder& folder : Folders())
    if (folder.error.empty() && folder.record.code == code) return &folder;
  return nullptr;
}

int PlayerSongFolders::ImportedThisRun() const {
  return static_cast<int>(std::count_if(Folders().begin(), Folders().end(), [](const auto& f) { return f.importedThisRun; }));
}

std::vector<PlayerSongFolder> PlayerSongFolders::Import(const fs::path& songsDir, const fs::path& cachePath,
                                                        ImportProgress& progress) {
  const auto started = std::chrono::steady_clock::now();
  std::vector<SongFolderEntry> cached;
  if (auto text = Platform::ReadFile(cachePath.string())) cached = SongFolderCache::Parse(*text);
  std::map<std::string, const SongFolderEntry*> byKey;
  // The map points into cached, which must therefore stay unchanged while the map is in use. For a
  // repeated key the first entry counts.
  for (const SongFolderEntry& entry : cached) byKey.emplace(entry.key, &entry);

  const std::vector<SongFolderOnDisk> onDisk = SongFolderCache::Scan(songsDir);
  progress.total = static_cast<int>(onDisk.size());
  std::vector<SongFolderEntry> entries;
  std::vector<PlayerSongFolder> folders;
  // Differing counts reveal removed folders. With five cached and four on disk, all four may
  // match, yet the cache still has to be rewritten to drop the fifth.
  bool changed = onDisk.size() != cached.size();
  const Tools::SongFolderImporter importer;
  // Copied once, so a gate set later has no effect on this run.
  const ImportGate gate = Gate();
  for (const SongFolderOnDisk& disk : onDisk) {
    if (progress.stop) return {};  // the game is closing: nothing half-done is written
    PlayerSongFolder folder;
    folder.folderName = disk.name;
    folder.path = disk.path;
    SongFolderEntry entry;
    const auto hit = byKey.find(disk.key);
    // An empty fingerprint never counts as a match, so such a folder is imported at every start. A
    // match takes over the whole entry, including any error it holds, without trying the import
    // again.
    if (hit != byKey.end() && !disk.fingerprint.empty() && hit->second->fingerprint == disk.fingerprint) {
      entry = *hit->second;
    } else {
      if (gate) gate(disk.name);
      // The gate may have taken a while, and the game may have begun to close in the meantime.
      if (progress.stop) return {};
      changed = true;
      folder.importedThisRun = true;
      entry.key = disk.key;
      entry.fingerprint = disk.fingerprint;
      entry.name = disk.name;
      Tools::ImportOptions options;
      options.writeAudio = false;  // the song plays from the folder's own files
      const Tools::ImportResult result = importer.Import(disk.path.string(), options);
      if (result.ok) {
        entry.record = result.record;
        entry.chart = result.chartText;
      } else {
        entry.error = result.error.empty() ? "it could not be imported" : result.error;
        // An entry with an error text always gets a problem kind too, so None goes only with
        // success.
        entry.problem = result.problem == Tools::ImportProblem::None ? Tools::ImportProblem::Other : result.problem;
        // The list names the folder already: its files are named alone, not by where the folder is.
        const std::string prefix = (disk.path / "").string();
        // Joining the path with an empty name gives it a trailing separator, so
        // "/songs/Abc/song.ini" in a message becomes "song.ini".
        for (size_t at; (at = entry.error.find(prefix)) != std::string::npos;) entry.error.erase(at, prefix.size());
      }
      Platform::Log::Info("Song folders: ", disk.name, result.ok ? " imported as \"" + result.record.name + "\"" : ": " + entry.error);
    }
    // Cached entries pass through here as well: the cache holds the chart as text, and it has to
    // be loaded again at every start.
    if (entry.error.empty()) {
      folder.chart = LoadChart(entry.chart, entry.error);
      if (!folder.chart) {
        entry.problem = Tools::ImportProblem::DamagedChart;
        Platform::Log::Warning("Song folders: ", disk.name, ": ", entry.error);
      }
    }
    folder.error = entry.error;
    folder.problem = entry.problem;
    // The record gets the imported code for now. The prefix and number are added to folder.record
    // further down, so the entries written to the cache keep the plain code and are not prefixed
    // again on the next start.
    if (entry.error.empty()) folder.record = RecordOf(entry.record, entry.record.code);
    folders.push_back(std::move(folder));
    entries.push_back(std::move(entry));
    // Relaxed order is enough for a plain counter; the folder list itself is published through
    // _done.
    progress.done.fetch_add(1, std::memory_order_relaxed);
  }

  // Codes in folder-name order: the same folders give the same codes at every start, so bests stay with them.
  std::map<std::string, int> used;
  // Two folders that both import as "abc" get the prefix followed by "abc" and "abc_2". Broken
  // folders are skipped and use up no number.
  for (PlayerSongFolder& folder : folders) {
    if (!folder.error.empty()) continue;
    const std::string base = std::string(kCodePrefix) + folder.record.code;
    const int n = ++used[base];
    folder.record.code = n == 1 ? base : base + "_" + std::to_string(n);
    // The chart carries the same final code as its record, so the two must be changed together.
    folder.chart->internalCode = folder.record.code;
  }

  // When every folder matched and the count is the same, the file on disk already says the same
  // and is left alone.
  if (changed) {
    std::string error;
    if (!Platform::WriteFileAtomic(cachePath.string(), SongFolderCache::Write(entries), false, &error))
      Platform::Log::Warning("Song folders: the cache could not be written (", error, "); they import again next time");
  }
  int imported = 0, broken = 0;
  for (const PlayerSongFolder& folder : folders) {
    imported += folder.importedThisRun ? 1 : 0;
    broken += folder.error.empty() ? 0 : 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  Platform::Log::Info("Song folders: ", folders.size(), " in ", songsDir.string(), ", ", imported, " imported, ",
                      folders.size() - static_cast<size_t>(imported), " from the cache, ", broken, " broken (",
                      static_cast<int>(seconds * 1000), " ms)");
  return folders;
}

void PlayerSongFolders::Work(fs::path songsDir, fs::path cachePath) {
  std::vector<PlayerSongFolder> folders = Import(songsDir, cachePath, _progress);
  // A stopped import returns an empty list, which must not be published as a finished result.
  if (_progress.stop) return;
  _folders = std::move(folders);
  // The release store comes after the list is in place, so a thread that sees true with acquire
  // order also sees the complete list.
  _done.store(true, std::memory_order_release);
}

// Adds the chart to the song database on the first request for the song. The search by code keeps
// later requests from adding it again, and without a database nothing happens.
void PlayerSongFolders::PublishChart(const PlayerSongFolder& folder) const {
  SongDataBase* database = SongDataBase::Instance();
  if (!database || !folder.chart) return;
  for (const SongDataBase::Track& track : database->Tracks())
    if (track.code == folder.record.code) return;
  database->Tracks().push_back({folder.record.code, folder.chart});
}

// LoadClip calls this first, so finished jobs do not pile up. The join hardly waits, because
// storing finished is the last thing a worker does.
void PlayerSongFolders::ReapClipJobs() {
  std::erase_if(_clipJobs, [](const std::shared_ptr<ClipJob>& job) {
    if (!job->finished.load(std::memory_order_acquire)) return false;
    if (job->worker.joinable()) job->worker.join();
    return true;
  });
}

namespace {

// Hands the job's outcome to the caller once the worker is done, on the main loop.
Platform::Routine AwaitClip(std::shared_ptr<PlayerSongFolders::ClipJob> job, SongListTrackJson track,
                            SongDataBase::LoadedCallback onLoaded) {
  while (!job->finished.load(std::memory_order_acquire)) co_await Platform::NextFrame();
  // The routine holds its own reference to the job, so the outcome is still there even if
  // ReapClipJobs has already dropped the job from the list.
  if (!onLoaded) co_return;
  // The caller owns the clip from here on; the finished job keeps nothing of it.
  if (job->clip) onLoaded(true, std::move(job->clip), track, "");
  else onLoaded(false, nullptr, track, job->error);
}

}  // namespace

// Reports an unknown code inside the call itself, and everything else later through AwaitClip. The
// work is split so that reading and mixing happen on the job's thread while the callback stays on
// the main loop.
void PlayerSongFolders::LoadClip(Platform::Component& host, const SongListTrackJson& track,
                                 SongDataBase::LoadedCallback onLoaded) {
  ReapClipJobs();
  const PlayerSongFolder* folder = Find(track.code);
  if (!folder) {
    if (onLoaded) onLoaded(false, nullptr, track, "the song folder of \"" + track.code + "\" is not there");
    return;
  }
  PublishChart(*folder);
  auto job = std::make_shared<ClipJob>();
  const fs::path dir = folder->path;
  const std::string name = track.code;
  // The worker gets a plain pointer because the job owns the thread: a shared pointer here could
  // make the worker drop the last reference and destroy its own unjoined thread. The pointer stays
  // valid because _clipJobs keeps the job until it is joined.
  job->worker = std::thread([job = job.get(), dir, name] {
    // The same mix the content build makes of the two stems, so an imported song sounds as a shipped one.
    Tools::AudioBuffer song;
    std::string error;
    if (!Tools::OggReader::Read((dir / "song.ogg").string(), song, error)) {
      job->error = "song.ogg: " + error;
      // Every way out of the worker has to store finished, after error or clip is written;
      // otherwise AwaitClip would wait forever.
      job->finished.store(true, std::memory_order_release);
      return;
    }
    std::error_code ec;
    Tools::AudioBuffer mixed;
    // The second stem is optional. With ec given, a failed file check counts as "not there" and
    // does not throw on this thread.
    if (fs::is_regular_file(dir / "guitar.ogg", ec)) {
      Tools::AudioBuffer guitar;
      if (!Tools::OggReader::Read((dir / "guitar.ogg").string(), guitar, error)) {
        job->error = "guitar.ogg: " + error;
        job->finished.store(true, std::memory_order_release);
        return;
      }
      mixed = Tools::AudioMixer::Mix({&song, &guitar}, {1.0f, 1.0f});
    } else {
      // A single stem skips Mix, so the limiter is applied to it here directly.
      mixed = std::move(song);
      Tools::AudioMixer::Limit(mixed);
    }
    job->clip = Platform::AudioClip::Create(name, std::move(mixed.samples), 2, Tools::AudioBuffer::kSampleRate);
    if (!job->clip) job->error = "the audio holds no whole sample frames";
    job->finished.store(true, std::memory_order_release);
  });
  // Listing the job lets OnDestroy join its thread even when the host, and with it the waiting
  // routine, is gone first.
  _clipJobs.push_back(job);
  (void)host.StartRoutine(AwaitClip(job, track, std::move(onLoaded)));
}

}  // namespace Kovo
