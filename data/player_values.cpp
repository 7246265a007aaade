/*
 * Converts the whole player record to JSON text and back. ToJsonText streams the fields through
 * one JsonWriter and lets each song record write itself; FromJson starts from a default record and
 * overwrites what the object supplies. The key strings are the only link between the two
 * directions, so a new field needs a line in both. Their spelling, as in "localListInnited", is
 * part of the stored format: changing it makes existing files fall back to the default for that
 * field.
 */
#include "data/player_values.h"

#include "data/json_fields.h"
#include "data/json_writer.h"
#include "platform/core/log.h"

namespace Kovo {

std::string PlayerValues::ToJsonText(bool indented) const {
  // About 200 bytes per local song and 100 per result: one allocation for the usual record.
  JsonWriter out(indented, 1024 + 256 * lstLocalSongs.size() + 160 * songsInfo.size() + 64 * localSongs.size());
  out.BeginObject();
  out.Key("legacyValuesRecovered");
  out.Bool(legacyValuesRecovered);
  out.Key("coins");
  out.Int(coins);
  out.Key("score");
  out.Int(score);
  out.Key("skynSelected");
  out.Int(skynSelected);
  out.Key("effectsEnabled");
  out.Bool(effectsEnabled);
  out.Key("vibratorEnabled");
  out.Bool(vibratorEnabled);
  out.Key("speedSlider");
  out.Float(speedSlider);
  out.Key("difficultySelected");
  out.Int(difficultySelected);
  out.Key("userAlreadyRated");
  out.Bool(userAlreadyRated);
  out.Key("countToShowRatePopup");
  out.Int(countToShowRatePopup);
  out.Key("localListInnited");
  out.Bool(localListInnited);
  out.Key("firstRun");
  out.Bool(firstRun);
  out.Key("localSongs");
  // The arrays are written even when empty, so a saved record contains every key.
  out.BeginArray();
  for (const std::string& path : localSongs) out.String(path);
  out.EndArray();
  out.Key("songsInfo");
  out.BeginArray();
  for (const SongInfo& info : songsInfo) info.WriteJson(out);
  out.EndArray();
  out.Key("lstLocalSongs");
  out.BeginArray();
  for (const LocalSongSaveData& song : lstLocalSongs) song.WriteJson(out);
  out.EndArray();
  out.Key("playCounter");
  out.Int(playCounter);
  out.Key("isLocalListMigratedToAPI29");
  out.Bool(isLocalListMigratedToAPI29);
  out.Key("localSongsdeletedAfterAPI29Migration");
  out.Int(localSongsdeletedAfterAPI29Migration);
  out.EndObject();
  // TakeText moves the string out of the writer, so it comes last, after the outermost object is
  // closed.
  return out.TakeText();
}

namespace {

// Works for record types with a static FromJson that takes a JSON object, here SongInfo and
// LocalSongSaveData.
template <typename Record>
void ReadRecordList(const nlohmann::json& object, const char* key, std::vector<Record>& field) {
  auto it = object.find(key);
  // Absent and null both leave the field alone without a log entry; only a value of another type
  // is reported.
  if (it == object.end() || it->is_null()) return;
  if (!it->is_array()) {
    Platform::Log::Warning("Save data: member \"", key, "\" is not an array; keeping its default");
    return;
  }
  // The records are collected apart and replace the field as a whole, so nothing is appended to
  // its previous content. A stored empty array therefore empties the field.
  std::vector<Record> list;
  list.reserve(it->size());
  for (const auto& item : *it) {
    // One odd element costs only itself: an array of two objects and a number yields two records,
    // in their stored order.
    if (!item.is_object()) {
      Platform::Log::Warning("Save data: an element of \"", key, "\" is not an object; skipped");
      continue;
    }
    list.push_back(Record::FromJson(item));
  }
  field = std::move(list);
}

}  // namespace

PlayerValues PlayerValues::FromJson(const nlohmann::json& object) {
  using namespace JsonFields;
  PlayerValues v;
  ReadBool(object, "legacyValuesRecovered", v.legacyValuesRecovered);
  ReadInt(object, "coins", v.coins);
  ReadInt(object, "score", v.score);
  ReadInt(object, "skynSelected", v.skynSelected);
  ReadBool(object, "effectsEnabled", v.effectsEnabled);
  ReadBool(object, "vibratorEnabled", v.vibratorEnabled);
  ReadFloat(object, "speedSlider", v.speedSlider);
  ReadInt(object, "difficultySelected", v.difficultySelected);
  ReadBool(object, "userAlreadyRated", v.userAlreadyRated);
  ReadInt(object, "countToShowRatePopup", v.countToShowRatePopup);
  ReadBool(object, "localListInnited", v.localListInnited);
  ReadBool(object, "firstRun", v.firstRun);
  // These are plain strings, the old form of the local list; the record lists below need
  // ReadRecordList, which builds each element through its own FromJson.
  ReadStringList(object, "localSongs", v.localSongs);
  ReadRecordList(object, "songsInfo", v.songsInfo);
  ReadRecordList(object, "lstLocalSongs", v.lstLocalSongs);
  ReadInt(object, "playCounter", v.playCounter);
  ReadBool(object, "isLocalListMigratedToAPI29", v.isLocalListMigratedToAPI29);
  ReadInt(object, "localSongsdeletedAfterAPI29Migration", v.localSongsdeletedAfterAPI29Migration);
  return v;
}

}  // namespace Kovo
