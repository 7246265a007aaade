/*
 * Converts one song's record to its stored JSON object and back, and compares song codes. Writer
 * and reader must use the same five keys: a key renamed in one alone would leave that field at its
 * default on loading.
 */
#include "data/song_info.h"

#include "data/json_fields.h"
#include "data/json_writer.h"
#include "platform/core/text_case.h"

namespace Kovo {

bool SongCodesEqual(std::string_view a, std::string_view b) { return EqualsIgnoringCase(a, b); }

bool SongInfo::HasCode(std::string_view other) const { return SongCodesEqual(code, other); }

void SongInfo::WriteJson(JsonWriter& out) const {
  out.BeginObject();
  out.Key("code");
  out.String(code);
  out.Key("score");
  out.BeginArray();
  // The array position is the difficulty, so unplayed slots are written too: {100, 0, 250} becomes
  // [100,0,250], which keeps 250 in slot 2.
  for (int v : score) out.Int(v);
  out.EndArray();
  out.Key("stars");
  out.BeginArray();
  for (int v : stars) out.Int(v);
  out.EndArray();
  out.Key("hitrate");
  out.BeginArray();
  for (float v : hitrate) out.Float(v);
  out.EndArray();
  out.Key("isUnlocked");
  out.Bool(isUnlocked);
  out.EndObject();
}

SongInfo SongInfo::FromJson(const nlohmann::json& object, JsonFields::DroppedMembers* dropped, const std::string& path) {
  SongInfo info;
  JsonFields::Reader in(object, dropped, path);
  in.ReadString("code", info.code);
  in.ReadIntSlots("score", info.score);
  in.ReadIntSlots("stars", info.stars);
  in.ReadFloatSlots("hitrate", info.hitrate);
  in.ReadBool("isUnlocked", info.isUnlocked);
  return info;
}

}  // namespace Kovo
