/*
 * The player's record is turned into JSON text and back, member by member. ToJsonText streams
 * straight through a JsonWriter, handing each song and result its own WriteJson, while reading
 * first parses the text into a document and then picks members out by key. The two directions
 * share nothing but the key strings, so a new member has to be added to both ToJsonText and
 * FromJson.
 */
#include "data/player_values.h"

#include "data/json_fields.h"
#include "data/json_writer.h"
#include "platform/core/log.h"

namespace Kovo {

// The second argument is a size estimate, not a limit: 100 entries in lstLocalSongs, 50 in
// songsInfo and 10 in localSongs reserve 1024 + 25600 + 8000 + 640 = 35264 bytes, and a longer
// text makes the string grow.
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
  // Keys are part of the stored format, odd spellings included: renaming one here and in FromJson
  // would leave the value in existing saves unread.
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
  out.BeginArray();
  // These are bare path strings, unlike "lstLocalSongs" below, whose elements are whole objects.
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
  return out.TakeText();
}

PlayerValues PlayerValues::FromJson(const nlohmann::json& object, JsonFields::DroppedMembers* dropped) {
  // Reading starts from the default record, so a member absent from an older save keeps its
  // default.
  PlayerValues v;
  JsonFields::Reader in(object, dropped);
  in.ReadBool("legacyValuesRecovered", v.legacyValuesRecovered);
  in.ReadInt("coins", v.coins);
  in.ReadInt("score", v.score);
  in.ReadInt("skynSelected", v.skynSelected);
  in.ReadBool("effectsEnabled", v.effectsEnabled);
  in.ReadBool("vibratorEnabled", v.vibratorEnabled);
  in.ReadFloat("speedSlider", v.speedSlider);
  in.ReadInt("difficultySelected", v.difficultySelected);
  in.ReadBool("userAlreadyRated", v.userAlreadyRated);
  in.ReadInt("countToShowRatePopup", v.countToShowRatePopup);
  in.ReadBool("localListInnited", v.localListInnited);
  in.ReadBool("firstRun", v.firstRun);
  in.ReadStringList("localSongs", v.localSongs);
  in.ReadRecordList("songsInfo", v.songsInfo);
  in.ReadRecordList("lstLocalSongs", v.lstLocalSongs);
  in.ReadInt("playCounter", v.playCounter);
  in.ReadBool("isLocalListMigratedToAPI29", v.isLocalListMigratedToAPI29);
  in.ReadInt("localSongsdeletedAfterAPI29Migration", v.localSongsdeletedAfterAPI29Migration);
  return v;
}

std::optional<PlayerValues> PlayerValues::FromJsonText(std::string_view text, JsonFields::DroppedMembers* dropped,
                                                      std::string* error) {
  std::optional<nlohmann::json> object = JsonFields::ParseObject(text, dropped, error);
  // Text that is no JSON object ends the read here; a single bad member does not, and goes into
  // the same `dropped` list that the parsing was given.
  if (!object) return std::nullopt;
  return FromJson(*object, dropped);
}

}  // namespace Kovo
