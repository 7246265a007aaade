#pragma once
// The older editions' data, as the device hands it over: one JSON text with the player's coins, total score,
// settings, skin name and per-song results (the first edition), plus the results of the player's own songs
// and the songs' unlock marks (the earlier release of this edition). Reading it takes every member that holds
// a usable value and notes the others, so one odd value never costs the rest of the player's progress.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/json_fields.h"
#include "data/song_info.h"

namespace Kovo {

// Which edition wrote the text; the first one knows neither the player's own songs nor unlock marks.
enum class LegacyEdition { Kovo1, Kovo2 };

// One song's results as the older editions kept them: each slot (Easy, Medium, Hard) only where given.
struct LegacySlots {
  std::array<std::optional<int>, SongInfo::kSlots> score;
  std::array<std::optional<int>, SongInfo::kSlots> stars;
  std::array<std::optional<float>, SongInfo::kSlots> hitrate;

  // Overwrites the slots of `info` that are given here; the others keep their values.
  void ApplyTo(SongInfo& info) const;
  bool operator==(const LegacySlots&) const = default;
};

// A catalogue song of "arrValues".
struct LegacySong {
  std::string code;
  LegacySlots slots;
  // Only from the earlier release of this edition.
  std::optional<bool> isUnlocked;
  bool operator==(const LegacySong&) const = default;
};

// One of the player's own songs of "arrExternalSongs".
struct LegacyLocalSong {
  std::string path;
  LegacySlots slots;

  // The song's code: the path with every blank replaced by "_", as local songs are coded.
  std::string Code() const;
  bool operator==(const LegacyLocalSong&) const = default;
};

struct LegacyValues {
  // Scores and coins are whole numbers from 0 up; stars 0 to 3; hit rates 0 to 100 percent.
  static constexpr int kMaximumStars = 3;
  static constexpr float kMaximumHitrate = 100;

  // The device said there is nothing to take over.
  bool noData = false;
  std::optional<int> totalScore;
  std::optional<int> coins;
  std::optional<bool> highGraphics;
  std::optional<bool> vibrate;
  std::optional<std::string> skin;
  // Songs without a usable code are dropped; the others keep their order.
  std::vector<LegacySong> songs;
  // Songs without a usable path are dropped; always empty for the first edition.
  std::vector<LegacyLocalSong> localSongs;

  // Reads the text of `edition`: absent members stay unset, members that cannot be taken (null, mistyped,
  // out of range) stay unset too and are logged and noted in `dropped`; members the edition does not know
  // are ignored. Nothing, with the reason in `error`, when the text is no JSON object.
  static std::optional<LegacyValues> FromJsonText(std::string_view text, LegacyEdition edition,
                                                  JsonFields::DroppedMembers* dropped = nullptr,
                                                  std::string* error = nullptr);

  bool operator==(const LegacyValues&) const = default;
};

}  // namespace Kovo
