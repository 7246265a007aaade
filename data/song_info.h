#pragma once
// The best results of one song, per difficulty: score, stars and hit rate in three slots (Easy, Medium,
// Hard). Legend has no slot: reading it gives 0.
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "data/json_fields.h"

namespace Kovo {

class JsonWriter;

struct SongInfo {
  // Number of per-difficulty slots; difficulties from 0 up to this (exclusive) have one.
  static constexpr int kSlots = 3;

  // The song's code (catalogue code or a local song's code); compared ignoring letter case.
  std::string code;
  // Best score per difficulty.
  std::array<int, kSlots> score{};
  // Best stars (0 to 3) per difficulty.
  std::array<int, kSlots> stars{};
  // Best hit rate per difficulty, in percent.
  std::array<float, kSlots> hitrate{};
  // Carried over from the older editions' data.
  bool isUnlocked = false;

  SongInfo() = default;
  explicit SongInfo(std::string songCode) : code(std::move(songCode)) {}

  // True when the difficulty has a slot (0, 1 or 2).
  static constexpr bool HasSlot(int difficulty) { return difficulty >= 0 && difficulty < kSlots; }
  // One slot; 0 for a difficulty without a slot.
  int GetScore(int difficulty) const { return HasSlot(difficulty) ? score[difficulty] : 0; }
  int GetStars(int difficulty) const { return HasSlot(difficulty) ? stars[difficulty] : 0; }
  float GetHitrate(int difficulty) const { return HasSlot(difficulty) ? hitrate[difficulty] : 0.0f; }

  // True when `other` names the same song: equal codes, ignoring ASCII letter case.
  bool HasCode(std::string_view other) const;

  // Writes the stored form: keys code, score, stars, hitrate, isUnlocked, in this order.
  void WriteJson(JsonWriter& out) const;
  // Reads the stored form; absent members keep their defaults, members that cannot be taken keep them too
  // and are noted in `dropped` (by their path below `path`, the record's own place in the file).
  static SongInfo FromJson(const nlohmann::json& object, JsonFields::DroppedMembers* dropped = nullptr,
                           const std::string& path = {});

  bool operator==(const SongInfo&) const = default;
};

// Codes compared as the save file compares them: both lower-cased (full Unicode case mapping), then equal.
bool SongCodesEqual(std::string_view a, std::string_view b);

}  // namespace Kovo
