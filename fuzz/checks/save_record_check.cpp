// The player record of the save file (data/player_values.h, data/json_fields.h, data/save_file_store.h),
// read with the cipher bypassed: every build reads plain JSON, so the fuzzer reaches the members at once.
// A text is refused with a reason or read as a record; a record it reads writes (indented and compact) as
// valid UTF-8 JSON that reads back as the same record with nothing dropped (the text itself may change once:
// a float -0 is written "-0" and read back as 0, which compares equal). No value is lost without a word: a member of the text the record does not carry as the text has it was
// noted as dropped.
#include <cmath>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/player_values.h"
#include "data/save_file_store.h"
#include "fuzz/checks/fuzz_checks.h"
#include "platform/core/utf8.h"

namespace Kovo::Fuzz {
namespace {

using Json = nlohmann::json;

constexpr const char* kReader = "PlayerValues";

// The members of the record, as ToJsonText writes them.
constexpr const char* kMembers[] = {"legacyValuesRecovered", "coins", "score", "skynSelected", "effectsEnabled",
                                    "vibratorEnabled", "speedSlider", "difficultySelected", "userAlreadyRated",
                                    "countToShowRatePopup", "localListInnited", "firstRun", "localSongs",
                                    "songsInfo", "lstLocalSongs", "playCounter", "isLocalListMigratedToAPI29",
                                    "localSongsdeletedAfterAPI29Migration"};
// Members holding 32-bit floats: the text's number is compared after rounding to one.
bool IsFloatMember(std::string_view key) { return key == "speedSlider" || key == "duration" || key == "hitrate"; }

// True when a member of the text and the same member as written agree: equal JSON, floats once rounded to
// 32 bits, objects member by member for the members the record knows (the written form has exactly those),
// slot arrays (score, stars, hitrate) over the slots the text gives.
bool Same(const Json& given, const Json& written, std::string_view key);

bool SameObject(const Json& given, const Json& written) {
  if (!given.is_object() || !written.is_object()) return false;
  for (const auto& [key, value] : written.items()) {
    const auto found = given.find(key);
    if (found != given.end() && !Same(*found, value, key)) return false;
  }
  return true;
}

bool Same(const Json& given, const Json& written, std::string_view key) {
  const bool slots = key == "score" || key == "stars" || key == "hitrate";
  if (given.is_array() && written.is_array()) {
    if (!slots && given.size() != written.size()) return false;
    if (slots && given.size() > written.size()) return false;
    for (std::size_t i = 0; i < given.size(); ++i)
      if (!Same(given[i], written[i], slots ? key : std::string_view())) return false;
    return true;
  }
  if (given.is_object()) return SameObject(given, written);
  if (IsFloatMember(key) && given.is_number() && written.is_number())
    return static_cast<float>(given.get<double>()) == static_cast<float>(written.get<double>());
  if (given.is_number() && written.is_number()) {
    if (given.is_number_float() || written.is_number_float()) return false;  // ints are written as ints
    return given.get<long long>() == written.get<long long>();
  }
  return given == written;
}

bool Dropped(const JsonFields::DroppedMembers& dropped, std::string_view member) {
  for (const JsonFields::DroppedMember& d : dropped) {
    const std::string_view path = d.member;
    if (path.starts_with(member) && (path.size() == member.size() || path[member.size()] == '.' || path[member.size()] == '['))
      return true;
  }
  return false;
}

std::string Names(const JsonFields::DroppedMembers& dropped) {
  std::string names;
  for (const JsonFields::DroppedMember& d : dropped) names += (names.empty() ? "" : ", ") + d.member + " " + d.why;
  return names;
}

void CheckWrittenForm(const PlayerValues& record, bool indented) {
  const char* form = indented ? "indented" : "compact";
  const std::string text = record.ToJsonText(indented);
  if (!Platform::Utf8::IsValid(text)) Broken(kReader, std::string("its ") + form + " form is not valid UTF-8");
  JsonFields::DroppedMembers dropped;
  std::string error;
  const std::optional<PlayerValues> again = PlayerValues::FromJsonText(text, &dropped, &error);
  if (!again) Broken(kReader, std::string("refuses its own ") + form + " form: " + error);
  if (!dropped.empty()) Broken(kReader, std::string("drops members of its own ") + form + " form: " + Names(dropped));
  if (!(*again == record)) Broken(kReader, std::string("its ") + form + " form reads back as another record");
}

}  // namespace

bool CheckSaveRecord(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SaveFileStore::Options options;
  options.path = "/nonexistent/prefs.json";  // never read or written here
  const SaveFileStore store(options);
  JsonFields::DroppedMembers dropped;
  std::string error;
  const std::optional<Json> document = store.Decode(text, &error, &dropped);
  if (!document) {
    if (error.empty()) Broken(kReader, "refused a save without a reason");
    return false;
  }
  if (!document->is_object()) Broken(kReader, "Decode gave a document that is not an object");
  const PlayerValues record = PlayerValues::FromJson(*document, &dropped);

  // The text read straight gives the same record and the same notes.
  JsonFields::DroppedMembers directDropped;
  const std::optional<PlayerValues> direct = PlayerValues::FromJsonText(text, &directDropped, &error);
  if (!direct || !(*direct == record) || directDropped != dropped)
    Broken(kReader, "FromJsonText reads another record than Decode and FromJson");

  CheckWrittenForm(record, true);
  CheckWrittenForm(record, false);

  const Json written = Json::parse(record.ToJsonText(false));
  for (const char* member : kMembers) {
    const auto given = document->find(member);
    if (given == document->end() || Dropped(dropped, member)) continue;
    if (!Same(*given, written.at(member), member))
      Broken(kReader, std::string("member \"") + member + "\" was changed without being noted as dropped");
  }
  return true;
}

}  // namespace Kovo::Fuzz
