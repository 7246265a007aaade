#pragma once
// The player record: everything the game keeps about the player between runs, stored as one JSON object
// whose members are the fields below, by name and in this order.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/json_fields.h"
#include "data/local_song_save_data.h"
#include "data/song_info.h"

namespace Kovo {

struct PlayerValues {
  // The one-time recovery of the older editions' data has run.
  bool legacyValuesRecovered = false;
  // Coin balance; changed through SaveData::AddCoins and SpendCoins.
  int coins = 0;
  // Total score: the sum of every new per-song best.
  int score = 0;
  // Index of the selected instrument skin.
  int skynSelected = 0;
  // Visual effects switched on.
  bool effectsEnabled = true;
  // Vibration on note hits switched on.
  bool vibratorEnabled = true;
  // The song list's speed slider value.
  float speedSlider = 0.5f;
  // Last difficulty chosen on the song list.
  int difficultySelected = 1;
  // The player has rated the game.
  bool userAlreadyRated = false;
  // Counter of the rating prompt.
  int countToShowRatePopup = 0;
  // The local song list has been built.
  bool localListInnited = false;
  // True only while the game runs for the first time.
  bool firstRun = false;
  // Local song paths in the form kept before the local-list migration (its input).
  std::vector<std::string> localSongs;
  // Per-song results, at most one per song code.
  std::vector<SongInfo> songsInfo;
  // The player's local songs.
  std::vector<LocalSongSaveData> lstLocalSongs;
  // Number of songs started.
  int playCounter = 0;
  // The local list is in the current form (lstLocalSongs).
  bool isLocalListMigratedToAPI29 = false;
  // Old local songs the migration dropped because their files were gone.
  int localSongsdeletedAfterAPI29Migration = 0;

  // The stored form as JSON text, indented (development builds) or compact.
  std::string ToJsonText(bool indented) const;
  // Reads the stored form: absent members keep the defaults above, unknown ones are ignored, ones that
  // cannot be taken (null, mistyped, out of range) keep their defaults, are logged and noted in `dropped`.
  static PlayerValues FromJson(const nlohmann::json& object, JsonFields::DroppedMembers* dropped = nullptr);
  // The same from the stored JSON text, with keys given twice noted too; nothing, with the reason, when the
  // text is no JSON object. Whatever it reads, ToJsonText writes back as a text that reads the same.
  static std::optional<PlayerValues> FromJsonText(std::string_view text, JsonFields::DroppedMembers* dropped = nullptr,
                                                  std::string* error = nullptr);

  bool operator==(const PlayerValues&) const = default;
};

}  // namespace Kovo
