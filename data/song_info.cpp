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

SongInfo SongInfo::FromJson(const nlohmann::json& object) {
  SongInfo info;
  JsonFields::ReadString(object, "code", info.code);
  JsonFields::ReadIntSlots(object, "score", info.score);
  JsonFields::ReadIntSlots(object, "stars", info.stars);
  JsonFields::ReadFloatSlots(object, "hitrate", info.hitrate);
  JsonFields::ReadBool(object, "isUnlocked", info.isUnlocked);
  return info;
}

}  // namespace Kovo
