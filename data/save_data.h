#pragma once
// The long-lived owner of the player record: loads "prefs.json" when the first instance is created,
// starts a first-run record when there is none, migrates the old local-song list, offers the coin,
// score and per-song operations of the screens, and saves the whole record after each change.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/legacy_values.h"
#include "data/player_values.h"
#include "data/save_file_store.h"
#include "platform/core/application.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Kovo {

class SaveData : public Platform::Component {
 public:
  static constexpr const char* kFileName = "prefs.json";
  // Build setting holding the cipher's pass phrase.
  static constexpr const char* kPassPhraseSetting = "savePassPhrase";

  // Where and how the record is stored.
  struct Options {
    // Directory of the file; empty means the application's persistent-data directory.
    std::string directory;
    // Enciphered file (release builds) or indented plain JSON (development builds).
    bool encipher = !Platform::Application::IsDevelopmentBuild();
    // Flush each save to the disk before it replaces the file.
    bool flushToDisk = true;
    // Replaces the file writer (tests make it fail); empty means the atomic file write.
    SaveFileStore::Writer writer;
  };

  // The tuning values the record needs (the game configuration's skinDefault, speedDefault,
  // difficultyDefault and CoinsEarneadPerVideoWatched).
  struct Tuning {
    int skinDefault = 0;
    float speedDefault = 0.5f;
    int difficultyDefault = 1;
    int coinsEarneadPerVideoWatched = 0;
  };

  SaveData() = default;
  explicit SaveData(Options options) : _options(std::move(options)) {}

  // The live instance, or nullptr before the first one wakes and after it is destroyed.
  static SaveData* Instance() { return instance; }
  // The record; screens change its fields directly and then call Save().
  Kovo::PlayerValues& PlayerValues() { return playerValues; }
  const Kovo::PlayerValues& PlayerValues() const { return playerValues; }
  // The persistent-data directory joined with "prefs.json" (set when the instance wakes).
  const std::string& FilePath() const { return filePath; }

  // Reads the file into the record (see the class comment); never fails: damage is handled and logged. A
  // file read with members dropped is kept aside as a damaged copy, and its backup left as it was.
  void Load();
  // Writes the whole record. On a write failure (a full disk) the record stays in memory, the previous
  // file stays intact, OnDiskFull is raised and false returned; the next save tries again.
  bool Save();
  // Removes the save file (and its backup) of the live instance, or of the persistent-data directory.
  static void DeleteFile();

  int GetCoins() const { return playerValues.coins; }
  int GetScore() const { return playerValues.score; }
  // coins += amount (held within the 32-bit range); raises OnCoinsEarned; saves.
  void AddCoins(int amount);
  // coins -= amount; the balance may go negative, callers check it; raises OnCoinsSpent; saves.
  void SpendCoins(int amount);
  // Total score += score; raises OnScoreAdded; saves.
  void AddScore(int score);
  // AddCoins with the tuning's coins per watched video.
  void AddCoinsRewardedVideo();

  // The first result record whose code equals `songCode` ignoring case; nullptr when none. Valid until
  // the record's song list next changes.
  const SongInfo* GetPersistedTrackInfo(std::string_view songCode) const;
  // Replaces the score, stars and hit-rate slots of the record with the same code (keeping its
  // isUnlocked), or appends the record. Does not save.
  void SaveTrackInfo(const SongInfo& songInfo);
  // Appends a local song. Does not save.
  void AddLocalSong(LocalSongSaveData song);
  // The first local song whose path equals `path` exactly; nullptr when none.
  const LocalSongSaveData* GetLocalSong(std::string_view path) const;
  // Rebuilds the local list from old-style paths: files that exist become local songs (tags read),
  // missing ones are counted in localSongsdeletedAfterAPI29Migration; marks the list migrated; saves.
  void MigrateLocalList(const std::vector<std::string>& urls);

  // Takes over the older editions' data once per save file (legacyValuesRecovered guards it): coins, total
  // score, settings and skin replace the record's; each song's given slots overwrite its results; the player's
  // own songs' paths replace the old-style local list. Values that cannot be taken are logged and the rest
  // is still taken; a text that is no JSON takes nothing. Without the device's connection it waits for a
  // start that has one. The earlier release of this edition (the one the main menu runs) and the first one.
  void RecoverLegacyValuesKovo2();
  void RecoverLegacyValues();
  // The take-over of one edition's text (empty: nothing to take), without asking the device; marks the
  // record recovered and saves. The recovery above calls it.
  void TakeOverLegacyValues(std::string_view text, LegacyEdition edition, std::span<const std::string_view> skinNames);

  // The file store of the live instance (benchmarks switch the flush; tools inspect the paths).
  SaveFileStore* Store() { return _store.get(); }

  // Events for subsystems that come later; each is optional and nothing here waits for it. The tuning
  // values come through TuningConnection, which the game configuration installs before SaveData wakes.
  // Coins added, with the amount (analytics LogEarnCurrency).
  static inline Platform::Event<int> OnCoinsEarned;
  // Coins spent, with the amount (analytics LogSpendCurrency).
  static inline Platform::Event<int> OnCoinsSpent;
  // The total score grew (analytics LogScore, which reads GetScore()).
  static inline Platform::Event<> OnScoreAdded;
  // A save could not be written: the device functions show a toast (GameTexts::kDiskFull) in the
  // language of the run.
  static inline Platform::Event<> OnDiskFull;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // A record with the first-run values: tuning defaults, firstRun set, the list already in current form.
  Kovo::PlayerValues NewRecord() const;
  void RecoverLegacy(LegacyEdition edition);
  void ApplyLegacyValues(const LegacyValues& values, LegacyEdition edition, std::span<const std::string_view> skinNames);

  static inline SaveData* instance = nullptr;

  Options _options;
  std::string filePath;
  Kovo::PlayerValues playerValues;
  std::unique_ptr<SaveFileStore> _store;
};

}  // namespace Kovo
