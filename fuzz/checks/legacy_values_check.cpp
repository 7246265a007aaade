// The older editions' data (data/legacy_values.h), as each edition reads it. A text is refused with a reason
// or read; what it reads is in range (counts from 0, stars 0 to 3, hit rates 0 to 100), names its songs with
// valid UTF-8, holds nothing the edition does not know, and takes every top-level member the text gives as
// the text gives it unless that member was noted as dropped. The results it gives to a song record write
// and read back as the same record.
#include <cmath>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/legacy_values.h"
#include "data/player_values.h"
#include "fuzz/checks/fuzz_checks.h"
#include "platform/core/utf8.h"

namespace Kovo::Fuzz {
namespace {

using Json = nlohmann::json;

constexpr const char* kReader = "LegacyValues";

bool Dropped(const JsonFields::DroppedMembers& dropped, std::string_view member) {
  for (const JsonFields::DroppedMember& d : dropped)
    if (d.member == member) return true;
  return false;
}

void CheckSlots(const LegacySlots& slots, const std::string& song) {
  for (int i = 0; i < SongInfo::kSlots; ++i) {
    if (slots.score[i] && *slots.score[i] < 0) Broken(kReader, song + " has a negative score");
    if (slots.stars[i] && (*slots.stars[i] < 0 || *slots.stars[i] > LegacyValues::kMaximumStars))
      Broken(kReader, song + " has stars out of range");
    if (slots.hitrate[i] && !(std::isfinite(*slots.hitrate[i]) && *slots.hitrate[i] >= 0 &&
                              *slots.hitrate[i] <= LegacyValues::kMaximumHitrate))
      Broken(kReader, song + " has a hit rate out of range");
  }
}

// The results given to a record survive the save file's own form.
void CheckStored(const LegacySlots& slots, const std::string& code) {
  PlayerValues record;
  SongInfo info(code);
  slots.ApplyTo(info);
  record.songsInfo.push_back(info);
  JsonFields::DroppedMembers dropped;
  const std::optional<PlayerValues> again = PlayerValues::FromJsonText(record.ToJsonText(false), &dropped);
  if (!again || !dropped.empty() || !(*again == record)) Broken(kReader, "song \"" + code + "\" does not store as read");
}

template <typename T>
void CheckTaken(const Json& document, const JsonFields::DroppedMembers& dropped, const char* member,
                const std::optional<T>& taken) {
  const auto given = document.find(member);
  if (given == document.end() || given->is_null() || Dropped(dropped, member)) {
    if (taken && given == document.end()) Broken(kReader, std::string("\"") + member + "\" was taken from nowhere");
    return;
  }
  if (!taken) Broken(kReader, std::string("\"") + member + "\" was left out without a word");
  if (!(Json(*taken) == *given)) Broken(kReader, std::string("\"") + member + "\" was taken as another value");
}

bool CheckEdition(std::string_view text, LegacyEdition edition) {
  JsonFields::DroppedMembers dropped;
  std::string error;
  const std::optional<LegacyValues> values = LegacyValues::FromJsonText(text, edition, &dropped, &error);
  if (!values) {
    if (error.empty()) Broken(kReader, "refused a text without a reason");
    return false;
  }
  const Json document = Json::parse(text);
  if (values->coins && *values->coins < 0) Broken(kReader, "negative coins");
  if (values->totalScore && *values->totalScore < 0) Broken(kReader, "a negative total score");
  CheckTaken(document, dropped, "Coins", values->coins);
  CheckTaken(document, dropped, "TotalScore", values->totalScore);
  CheckTaken(document, dropped, "HighGraphics", values->highGraphics);
  CheckTaken(document, dropped, "Vibrate", values->vibrate);
  CheckTaken(document, dropped, "Skin", values->skin);
  if (values->skin && !Platform::Utf8::IsValid(*values->skin)) Broken(kReader, "a skin name that is not UTF-8");
  for (const LegacySong& song : values->songs) {
    if (song.code.empty() || !Platform::Utf8::IsValid(song.code)) Broken(kReader, "a song without a usable code");
    if (edition == LegacyEdition::Kovo1 && song.isUnlocked) Broken(kReader, "an unlock mark in a first-edition text");
    CheckSlots(song.slots, "song \"" + song.code + "\"");
    CheckStored(song.slots, song.code);
  }
  if (edition == LegacyEdition::Kovo1 && !values->localSongs.empty()) Broken(kReader, "own songs in a first-edition text");
  for (const LegacyLocalSong& song : values->localSongs) {
    if (song.path.empty() || !Platform::Utf8::IsValid(song.path)) Broken(kReader, "an own song without a usable path");
    if (song.Code().find(' ') != std::string::npos) Broken(kReader, "an own song's code keeps a blank");
    CheckSlots(song.slots, "own song \"" + song.path + "\"");
    CheckStored(song.slots, song.Code());
  }
  return true;
}

}  // namespace

bool CheckLegacyValues(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool kovo2 = CheckEdition(text, LegacyEdition::Kovo2);
  if (CheckEdition(text, LegacyEdition::Kovo1) != kovo2) Broken(kReader, "the editions disagree on whether it is JSON");
  return kovo2;
}

}  // namespace Kovo::Fuzz
