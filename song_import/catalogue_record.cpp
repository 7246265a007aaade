/*
 * Converts a catalogue record to JSON and back, and formats song lengths for display. Both
 * directions round the duration with the same helper, so a value that has been written once no
 * longer changes. Reading fills a record that starts with the declared defaults and hands it out
 * only if each check passes.
 */
#include "song_import/catalogue_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Kovo::Tools {
namespace {
// Durations are kept to the millisecond, written and read alike, so that a record read back from what it
// wrote is the same record.
double ToMilliseconds(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }
}  // namespace

std::string CatalogueRecord::FormatDuration(double seconds) {
  // Rounds before splitting into minutes and seconds, so 59.6 gives "1:00" and not "0:60".
  // Negative lengths give "0:00", and an hour or more stays in minutes: 3725 gives "62:05".
  const long total = std::lround(std::max(0.0, seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  return text;
}

nlohmann::ordered_json CatalogueRecord::ToJson() const {
  // The ordered type keeps the keys as inserted; plain nlohmann::json would sort them by name.
  nlohmann::ordered_json json;
  json["code"] = code;
  json["name"] = name;
  json["song"] = song;
  json["duration"] = ToMilliseconds(duration);
  json["durationString"] = durationString;
  json["mode"] = mode;
  json["style"] = style;
  json["deleted"] = deleted;
  json["dateCreated"] = dateCreated;
  json["dateUpdated"] = dateUpdated;
  json["price"] = price;
  json["toDownload"] = toDownload;
  json["jsonDowloaded"] = jsonDowloaded;
  json["isFromPhone"] = isFromPhone;
  json["isUri"] = isUri;
  return json;
}

std::optional<CatalogueRecord> CatalogueRecord::FromJson(const nlohmann::json& json, std::string& error) {
  if (!json.is_object()) {
    error = "a record is not an object";
    return std::nullopt;
  }
  CatalogueRecord record;
  bool ok = true;
  // A missing key keeps the field's default; only a wrong type fails the record. Reading continues
  // after a failure, so `error` ends up naming the last bad key.
  auto text = [&](const char* key, std::string& field) {
    if (!json.contains(key)) return;
    if (json[key].is_string()) field = json[key].get<std::string>();
    else ok = false, error = std::string("\"") + key + "\" is not a string";
  };
  auto integer = [&](const char* key, int& field) {
    if (!json.contains(key)) return;
    // A number written with a fraction, even 3.0, is not an integer to the library and is refused.
    if (json[key].is_number_integer()) field = json[key].get<int>();
    else ok = false, error = std::string("\"") + key + "\" is not an integer";
  };
  auto flag = [&](const char* key, bool& field) {
    if (!json.contains(key)) return;
    if (json[key].is_boolean()) field = json[key].get<bool>();
    else ok = false, error = std::string("\"") + key + "\" is not a boolean";
  };
  text("code", record.code);
  text("name", record.name);
  text("song", record.song);
  if (json.contains("duration")) {
    if (json["duration"].is_number()) record.duration = ToMilliseconds(json["duration"].get<double>());
    else ok = false, error = "\"duration\" is not a number";
  }
  text("durationString", record.durationString);
  text("mode", record.mode);
  text("style", record.style);
  integer("deleted", record.deleted);
  text("dateCreated", record.dateCreated);
  text("dateUpdated", record.dateUpdated);
  integer("price", record.price);
  flag("toDownload", record.toDownload);
  flag("jsonDowloaded", record.jsonDowloaded);
  flag("isFromPhone", record.isFromPhone);
  flag("isUri", record.isUri);
  // Runs only when the types were right, so that it does not overwrite a more precise error.
  if (ok && (record.code.empty() || record.song.empty())) {
    ok = false;
    error = "a record needs a code and a song";
  }
  if (!ok) return std::nullopt;
  return record;
}

}  // namespace Kovo::Tools
