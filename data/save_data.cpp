/*
 * Connects the player record in memory with its file. Awake sets up a SaveFileStore and calls
 * Load, which fills the record from the file or starts a new one; until then there is no store,
 * and Load and Save return without doing anything. Coin and score changes go through the record,
 * then an event, then Save, while SaveTrackInfo and AddLocalSong change memory and leave saving to
 * their caller. The take-over of older data runs from the device's text through LegacyValues into
 * the same record and ends in a single Save that also stores the recovered mark.
 */
#include "data/save_data.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "data/legacy_data_connection.h"
#include "data/tuning_connection.h"
#include "platform/core/build_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/text_case.h"

namespace Kovo {
namespace {

namespace fs = std::filesystem;
using Platform::Log;

// Coins and score are 32-bit in the file; a sum past the range stops at its edge instead of wrapping.
int SaturatingAdd(int value, long long delta) {
  // Adding in 64 bits keeps the sum itself from overflowing: 2147483647 + 1 becomes 2147483648,
  // which is over the limit and comes back as 2147483647.
  long long sum = static_cast<long long>(value) + delta;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace

// The first instance to wake becomes the live one. A duplicate returns before it gets a store, so
// its Load and Save do nothing and cannot touch the file. The path and the store must be ready
// before Load, which reads through them.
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
  // Set even when saves are plain: the store decides by a file's content whether to decipher it,
  // so a build that writes plain JSON can still read an enciphered file if it has the phrase.
  store.passPhrase = Platform::BuildSettings::GetString(kPassPhraseSetting);
  store.flushToDisk = _options.flushToDisk;
  store.writer = _options.writer;
  _store = std::make_unique<SaveFileStore>(std::move(store));
  if (!_store->IsConfigured())
    Log::Error("SaveData: the build setting ", kPassPhraseSetting,
               " is missing; the record is kept in memory only and the file is left alone");
  Load();
}

// The comparison matters for duplicates: destroying one must not clear the pointer to the live
// instance.
void SaveData::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Starts from the defaults of the struct and lays the tuning over them; without tuning the record
// keeps skin 0, speed 0.5 and difficulty 1.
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
  // This value also reaches the file with the first save; Load clears it when a later start reads
  // that file.
  record.firstRun = true;
  // A new record has no old-style paths to convert. Left false, the next Load would run
  // MigrateLocalList, which replaces lstLocalSongs and would lose songs added in the meantime.
  record.isLocalListMigratedToAPI29 = true;
  return record;
}

// Once there is a store, each outcome leaves a usable record. A missing or unreadable file leads
// to a new record that is saved at once; a missing pass phrase or a locked file leads to one that
// stays in memory.
void SaveData::Load() {
  if (!_store) return;
  // Returns before Read, because reading can move files aside and this build could not write a
  // replacement.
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
    // No Save here: the store refuses writes after a locked read.
    case SaveFileStore::ReadOutcome::Locked:
      Log::Error("SaveData: the save file cannot be read in this build; the record is kept in memory only");
      playerValues = NewRecord();
      return;
    case SaveFileStore::ReadOutcome::Loaded:
    case SaveFileStore::ReadOutcome::RestoredFromBackup:
      break;
  }
  // Holds what parsing already dropped and is passed on to FromJson for members it cannot take, so
  // the check below covers both.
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
    // If no copy can be made now, the store remembers the reason, and its Write tries again before
    // it replaces the file.
    _store->KeepDamagedCopy("had members that could not be read (" + names + "); they take their defaults");
    saveNow = true;
  }
  // The migration writes the record itself, so saveNow counts only when none is due. Passing the
  // record's own localSongs by reference works because MigrateLocalList leaves that list
  // unchanged.
  if (!playerValues.isLocalListMigratedToAPI29) {
    MigrateLocalList(playerValues.localSongs);  // saves
  } else if (saveNow) {
    Save();
  }
}

// A record that cannot be encoded, or a locked store, is logged and returns false without
// OnDiskFull, since free space would not help.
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
  // Also raised when the store holds the save back because a damaged file could not be copied
  // aside first.
  OnDiskFull.Raise();
  return false;
}

// Static, so it works without a live instance; with one, its path counts, including a directory
// given in the options. The record in memory is untouched, so a later Save writes the file again.
void SaveData::DeleteFile() {
  std::string path = instance && !instance->filePath.empty()
                         ? instance->filePath
                         : (fs::path(Platform::Application::PersistentDataPath()) / kFileName).string();
  SaveFileStore::Delete(path);
}

// The balance changes before the event, so listeners see the new one, and the save comes last, so
// changes they make to the record are written too. The event carries the requested amount: adding
// 10 to 2147483640 stores 2147483647 but reports 10.
void SaveData::AddCoins(int amount) {
  playerValues.coins = SaturatingAdd(playerValues.coins, amount);
  OnCoinsEarned.Raise(amount);
  Save();
}

void SaveData::SpendCoins(int amount) {
  // Widened before negating, because the negative of the smallest int does not fit an int.
  // Spending 50 from a balance of 30 leaves -20.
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
  // Returning here, instead of adding the tuning struct's default of 0, avoids an event and a save
  // for coins nobody received.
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

// Updates the first record with a matching code and leaves its spelling of the code alone. A new
// code is appended whole, including its unlock mark. The append can move the list in memory, which
// ends the validity of pointers from GetPersistedTrackInfo.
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

// Builds the new list aside and then replaces lstLocalSongs as a whole, so songs already there
// survive only if their paths are in `urls`. Three paths with one file gone give two songs and a
// missing count of 1. Order and repeated paths are kept.
void SaveData::MigrateLocalList(const std::vector<std::string>& urls) {
  std::vector<LocalSongSaveData> built;
  built.reserve(urls.size());
  int missing = 0;
  for (const std::string& url : urls) {
    // With an error code the check does not throw: a path that cannot be examined counts as
    // missing, as does a directory.
    std::error_code ec;
    if (fs::is_regular_file(url, ec)) {
      built.emplace_back(url, false);
    } else {
      ++missing;
    }
  }
  // Logged before the list is moved away, while built.size() still gives the number kept.
  Log::Info("SaveData: local list migrated: ", built.size(), " songs kept, ", missing, " missing files dropped");
  playerValues.lstLocalSongs = std::move(built);
  playerValues.isLocalListMigratedToAPI29 = true;
  playerValues.localListInnited = false;
  playerValues.localSongsdeletedAfterAPI29Migration = missing;
  Save();
}

void SaveData::RecoverLegacyValuesKovo2() { RecoverLegacy(LegacyEdition::Kovo2); }

void SaveData::RecoverLegacyValues() { RecoverLegacy(LegacyEdition::Kovo1); }

// Tells "cannot ask" from "nothing there": no text leaves the record unmarked, whereas an empty
// text goes on to TakeOverLegacyValues, which marks it. A text can only have come from a device,
// so `device` is not null after the check.
void SaveData::RecoverLegacy(LegacyEdition edition) {
  if (playerValues.legacyValuesRecovered) return;
  LegacyDataConnection* device = LegacyDataConnection::Get();
  const std::optional<std::string> text =
      !device ? std::nullopt : edition == LegacyEdition::Kovo2 ? device->LegacyConfigKovo2() : device->LegacyConfig();
  if (!text) {
    // Marking the record now would lose the older data for good: a later start with the device asks again.
    Log::Warning("SaveData: the older editions' data cannot be asked for now; the take-over waits for the next start");
    return;
  }
  TakeOverLegacyValues(*text, edition, device->SkinNames());
}

void SaveData::TakeOverLegacyValues(std::string_view text, LegacyEdition edition,
                                    std::span<const std::string_view> skinNames) {
  // Repeated from RecoverLegacy because this method can be called directly; a second take-over
  // would overwrite newer coins and results with old ones.
  if (playerValues.legacyValuesRecovered) return;
  const char* name = edition == LegacyEdition::Kovo2 ? "Kovo2" : "Kovo1";
  if (text.empty()) {
    Log::Info("Legacy data ", name, ": none to take over");
  } else {
    JsonFields::DroppedMembers dropped;
    std::string error;
    if (const std::optional<LegacyValues> values = LegacyValues::FromJsonText(text, edition, &dropped, &error)) {
      if (values->noData) {
        Log::Info("Legacy data ", name, ": NoData; nothing to take over");
      } else {
        ApplyLegacyValues(*values, edition, skinNames);
        Log::Info("Legacy data ", name, ": taken over (", values->songs.size(), " songs, ", values->localSongs.size(),
                  " own songs", dropped.empty() ? "" : ", " + std::to_string(dropped.size()) + " values left out",
                  ")");
      }
    } else {
      // The device keeps the text: it is only not taken, never destroyed.
      Log::Error("Legacy data ", name, ": the text ", error, "; nothing is taken over");
    }
  }
  // Reached for empty, NoData, unreadable and accepted text alike, so none of them is tried again
  // once this save is written. Values and mark go out in one write, so the file never holds one
  // without the other.
  playerValues.legacyValuesRecovered = true;
  Save();
}

// A value the older data does not give leaves the record's own in place. The total score is
// replaced as it stands; the song results taken below add nothing to it.
void SaveData::ApplyLegacyValues(const LegacyValues& values, LegacyEdition edition,
                                 std::span<const std::string_view> skinNames) {
  if (values.totalScore) playerValues.score = *values.totalScore;
  if (values.coins) playerValues.coins = *values.coins;
  if (values.highGraphics) playerValues.effectsEnabled = *values.highGraphics;
  if (values.vibrate) playerValues.vibratorEnabled = *values.vibrate;
  if (values.skin) {
    // The position in `skinNames` becomes the stored index, so the names must be in the order of
    // the skin indexes: the second name gives 1.
    const auto match = std::find_if(skinNames.begin(), skinNames.end(),
                                    [&](std::string_view skin) { return EqualsIgnoringCase(skin, *values.skin); });
    if (match != skinNames.end())
      playerValues.skynSelected = static_cast<int>(match - skinNames.begin());
    else
      Log::Warning("Legacy data: skin \"", *values.skin, "\" is none of this edition's; the skin stays as it is");
  }
  for (const LegacySong& song : values.songs) {
    // Works on a copy for two reasons: slots the older data lacks keep their known results, and
    // `known` points into the list that SaveTrackInfo may enlarge.
    const SongInfo* known = GetPersistedTrackInfo(song.code);
    SongInfo info = known ? *known : SongInfo(song.code);
    song.slots.ApplyTo(info);
    SaveTrackInfo(info);
    // SaveTrackInfo keeps a known record's unlock mark; the older data's mark is the one to take.
    if (song.isUnlocked)
      for (SongInfo& stored : playerValues.songsInfo)
        if (stored.HasCode(song.code)) {
          stored.isUnlocked = *song.isUnlocked;
          break;
        }
  }
  // The first edition's own songs are not taken over, and an empty list must not wipe the paths
  // already in localSongs.
  if (edition == LegacyEdition::Kovo1 || values.localSongs.empty()) return;
  std::vector<std::string> paths;
  paths.reserve(values.localSongs.size());
  for (const LegacyLocalSong& song : values.localSongs) {
    Log::Info("Legacy data Kovo2 JsonLocal: Song Path: ", song.path);
    paths.push_back(song.path);
    const std::string code = song.Code();
    const SongInfo* known = GetPersistedTrackInfo(code);
    SongInfo info = known ? *known : SongInfo(code);
    song.slots.ApplyTo(info);
    SaveTrackInfo(info);
    // A record made on this installation keeps its list in the current form, which the old-style list
    // never reaches: songs whose files are still there join it, so the player's own songs come back too.
    std::error_code ec;
    // The lookup lets a path that the older data lists twice join once. Files that are gone are
    // skipped here without being counted in localSongsdeletedAfterAPI29Migration.
    if (playerValues.isLocalListMigratedToAPI29 && !GetLocalSong(song.path) && fs::is_regular_file(song.path, ec))
      AddLocalSong(LocalSongSaveData(song.path, false));
  }
  // Replaces the old-style list in one step and includes paths whose files are gone.
  playerValues.localSongs = std::move(paths);
}

}  // namespace Kovo
