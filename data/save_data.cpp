#include "data/save_data.h"

#include <filesystem>
#include <limits>

#include "data/tuning_connection.h"
#include "platform/core/build_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace Kovo {
namespace {

namespace fs = std::filesystem;
using Platform::Log;

// Coins and score are 32-bit in the file; a sum past the range stops at its edge instead of wrapping.
int SaturatingAdd(int value, long long delta) {
  long long sum = static_cast<long long>(value) + delta;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace

void SaveData::Awake() {
  if (instance && instance != this) {
    Log::Info("SaveData: an instance already exists; removing the duplicate on ", gameObject().Name());
    Platform::GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  Platform::GameObject::DontDestroyOnLoad(&gameObject());
  const std::string directory =
      _options.directory.empty() ? Platform::Application::PersistentDataPath() : _options.directory;
  filePath = (fs::path(directory) / kFileName).string();
  SaveFileStore::Options store;
  store.path = filePath;
  store.encipher = _options.encipher;
  store.passPhrase = Platform::BuildSettings::GetString(kPassPhraseSetting);
  store.flushToDisk = _options.flushToDisk;
  store.writer = _options.writer;
  _store = std::make_unique<SaveFileStore>(std::move(store));
  if (!_store->IsConfigured())
    Log::Error("SaveData: the build setting ", kPassPhraseSetting,
               " is missing; the record is kept in memory only and the file is left alone");
  Load();
}

void SaveData::OnDestroy() {
  if (instance == this) instance = nullptr;
}

Kovo::PlayerValues SaveData::NewRecord() const {
  Kovo::PlayerValues record;
  if (const TuningConnection* source = TuningConnection::Get()) {
    const Tuning tuning = source->RecordTuning();
    record.skynSelected = tuning.skinDefault;
    record.speedSlider = tuning.speedDefault;
    record.difficultySelected = tuning.difficultyDefault;
  } else {
    Log::Warning("SaveData: no tuning is connected; the new record keeps its own default skin, speed and difficulty");
  }
  record.firstRun = true;
  record.isLocalListMigratedToAPI29 = true;
  return record;
}

void SaveData::Load() {
  if (!_store) return;
  if (!_store->IsConfigured()) {
    playerValues = NewRecord();
    return;
  }
  SaveFileStore::ReadResult result = _store->Read();
  switch (result.outcome) {
    case SaveFileStore::ReadOutcome::NoFile:
      Log::Info("SaveData: no save file at ", filePath, "; starting a first-run record");
      playerValues = NewRecord();
      Save();
      return;
    case SaveFileStore::ReadOutcome::Unreadable:
      Log::Error("SaveData: neither the save file nor its backup could be read; starting a new record");
      playerValues = NewRecord();
      Save();
      return;
    case SaveFileStore::ReadOutcome::Locked:
      Log::Error("SaveData: the save file cannot be read in this build; the record is kept in memory only");
      playerValues = NewRecord();
      return;
    case SaveFileStore::ReadOutcome::Loaded:
    case SaveFileStore::ReadOutcome::RestoredFromBackup:
      break;
  }
  JsonFields::DroppedMembers dropped = std::move(result.dropped);
  playerValues = Kovo::PlayerValues::FromJson(result.document, &dropped);
  playerValues.firstRun = false;
  // The file was set aside: write the restored record back at once, or the next start would see no file.
  bool saveNow = result.outcome == SaveFileStore::ReadOutcome::RestoredFromBackup;
  if (!dropped.empty()) {
    // The dropped values exist only in that file now: keep it before the record (with defaults in their
    // place) replaces it, and write the record at once so the next start does not meet the damage again.
    std::string names;
    for (const JsonFields::DroppedMember& member : dropped)
      names += (names.empty() ? "" : ", ") + member.member + " " + member.why;
    _store->KeepDamagedCopy("had members that could not be read (" + names + "); they take their defaults");
    saveNow = true;
  }
  if (!playerValues.isLocalListMigratedToAPI29) {
    MigrateLocalList(playerValues.localSongs);  // saves
  } else if (saveNow) {
    Save();
  }
}

bool SaveData::Save() {
  if (!_store) return false;
  std::string error;
  // Development builds keep the file readable; release builds store it compact, then enciphered.
  switch (_store->Write(playerValues.ToJsonText(!_options.encipher), &error)) {
    case SaveFileStore::WriteOutcome::Written:
      return true;
    case SaveFileStore::WriteOutcome::EncodeFailed:
      Log::Error("SaveData: the record was not saved: ", error);
      return false;
    case SaveFileStore::WriteOutcome::WriteFailed:
      break;
  }
  Log::Error("SaveData: ", filePath, " could not be written (", error,
             "); the record stays in memory and the next save tries again");
  OnDiskFull.Raise();
  return false;
}

void SaveData::DeleteFile() {
  std::string path = instance && !instance->filePath.empty()
                         ? instance->filePath
                         : (fs::path(Platform::Application::PersistentDataPath()) / kFileName).string();
  SaveFileStore::Delete(path);
}

void SaveData::AddCoins(int amount) {
  playerValues.coins = SaturatingAdd(playerValues.coins, amount);
  OnCoinsEarned.Raise(amount);
  Save();
}

void SaveData::SpendCoins(int amount) {
  playerValues.coins = SaturatingAdd(playerValues.coins, -static_cast<long long>(amount));
  OnCoinsSpent.Raise(amount);
  Save();
}

void SaveData::AddScore(int score) {
  playerValues.score = SaturatingAdd(playerValues.score, score);
  OnScoreAdded.Raise();
  Save();
}

void SaveData::AddCoinsRewardedVideo() {
  const TuningConnection* source = TuningConnection::Get();
  if (!source) {
    Log::Error("SaveData: no tuning is connected; the rewarded video's coins are unknown");
    return;
  }
  AddCoins(source->RecordTuning().coinsEarneadPerVideoWatched);
}

const SongInfo* SaveData::GetPersistedTrackInfo(std::string_view songCode) const {
  for (const SongInfo& info : playerValues.songsInfo)
    if (info.HasCode(songCode)) return &info;
  return nullptr;
}

void SaveData::SaveTrackInfo(const SongInfo& songInfo) {
  for (SongInfo& info : playerValues.songsInfo)
    if (info.HasCode(songInfo.code)) {
      info.hitrate = songInfo.hitrate;
      info.score = songInfo.score;
      info.stars = songInfo.stars;
      return;
    }
  playerValues.songsInfo.push_back(songInfo);
}

void SaveData::AddLocalSong(LocalSongSaveData song) { playerValues.lstLocalSongs.push_back(std::move(song)); }

const LocalSongSaveData* SaveData::GetLocalSong(std::string_view path) const {
  for (const LocalSongSaveData& song : playerValues.lstLocalSongs)
    if (song.path == path) return &song;
  return nullptr;
}

void SaveData::MigrateLocalList(const std::vector<std::string>& urls) {
  std::vector<LocalSongSaveData> built;
  built.reserve(urls.size());
  int missing = 0;
  for (const std::string& url : urls) {
    std::error_code ec;
    if (fs::is_regular_file(url, ec)) {
      built.emplace_back(url, false);
    } else {
      ++missing;
    }
  }
  Log::Info("SaveData: local list migrated: ", built.size(), " songs kept, ", missing, " missing files dropped");
  playerValues.lstLocalSongs = std::move(built);
  playerValues.isLocalListMigratedToAPI29 = true;
  playerValues.localListInnited = false;
  playerValues.localSongsdeletedAfterAPI29Migration = missing;
  Save();
}

}  // namespace Kovo
