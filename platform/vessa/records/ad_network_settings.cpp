/*
 * Turns text into ad network settings, from a JSON object in the build settings or from a
 * key=value list. Both ways go through SetField, so they share the same keys, ranges and messages.
 * They differ in how they treat a mistake: the JSON reader logs a bad field and goes on with the
 * others, while the list is taken whole or not at all.
 */
#include "platform/vessa/records/ad_network_settings.h"

#include <charconv>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/build_settings.h"
#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace Platform {
namespace {

// The whole text has to be a number: "0.5" is accepted, "0.5s" and " 1" are not. from_chars also
// reads "inf" and "nan", which the last check turns away.
std::optional<double> Number(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The shortest text of a number ("1", "0.5"), for messages.
std::string Short(double value) {
  char text[32];
  // to_chars writes no terminating zero, so the string is cut at the end it returns. The shortest
  // form of a double fits well within 32 characters.
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::optional<AdNetworkSettings::Failure> FailureNamed(std::string_view name) {
  if (name == "none") return AdNetworkSettings::Failure::None;
  if (name == "load") return AdNetworkSettings::Failure::Load;
  if (name == "show") return AdNetworkSettings::Failure::Show;
  return std::nullopt;
}

// Text of the list quoted in a message: it comes from the command line or a file, any bytes of any length.
std::string Quoted(std::string_view text) { return "\"" + Utf8::Printable(text, 64) + "\""; }

// Sets one field from its text; false with the reason when the key or the value is not accepted.
bool SetField(AdNetworkSettings& s, std::string_view key, std::string_view value, std::string& error) {
  // Handled apart from the table below because its value is a word, not a number.
  if (key == "fail") {
    auto failure = FailureNamed(value);
    if (!failure) {
      error = "fail must be none, load or show, not " + Quoted(value);
      return false;
    }
    s.failure = *failure;
    return true;
  }
  struct Field {
    std::string_view key;
    double AdNetworkSettings::*member;
    double minimum, maximum;
  };
  static constexpr Field kFields[] = {{"fill", &AdNetworkSettings::fillRate, 0, 1},
                                      {"load", &AdNetworkSettings::loadSeconds, 0, 600},
                                      {"video", &AdNetworkSettings::videoSeconds, 0.1, 600},
                                      {"close", &AdNetworkSettings::closeAfterSeconds, 0, 600}};
  for (const Field& f : kFields) {
    if (f.key != key) continue;
    auto number = Number(value);
    // Both limits are allowed values. "video=0" is refused, as its range starts at 0.1, and the
    // field is written only after this check.
    if (!number || *number < f.minimum || *number > f.maximum) {
      error = std::string(key) + " must be a number from " + Short(f.minimum) + " to " + Short(f.maximum) + ", not " + Quoted(value);
      return false;
    }
    s.*f.member = *number;
    return true;
  }
  error = "unknown ad network setting " + Quoted(key) + " (fill, load, video, close, fail)";
  return false;
}

}  // namespace

AdNetworkSettings AdNetworkSettings::FromBuildSettings() { return FromJsonText(BuildSettings::GetJsonText(kSettingKey)); }

AdNetworkSettings AdNetworkSettings::FromJsonText(std::string_view text) {
  AdNetworkSettings s;
  if (text.empty()) return s;
  // With exceptions off, broken text gives a discarded value. That isn't an object either, so it
  // takes the same path as a JSON array or number.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) {
    Log::Warning("Setting ", kSettingKey, " is not a JSON object; the ad network keeps its defaults");
    return s;
  }
  // The file's names, with the list's short key each maps to.
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"fillRate", "fill"}, {"loadSeconds", "load"}, {"videoSeconds", "video"}, {"closeAfterSeconds", "close"}, {"fail", "fail"}};
  for (const auto& [name, key] : kNames) {
    auto it = json.find(name);
    if (it == json.end()) continue;
    std::string value;
    // A number goes back to text so that SetField can check it, which makes 0.5 and "0.5" equal
    // here. Other types leave the value empty, and SetField refuses that.
    if (it->is_number()) value = it->dump();
    else if (it->is_string()) value = it->get<std::string>();
    std::string error;
    if (!SetField(s, key, value, error)) Log::Warning("Setting ", kSettingKey, ".", name, ": ", error);
  }
  return s;
}

bool AdNetworkSettings::ApplyList(std::string_view list, std::string& error) {
  // Fields are set on a copy that replaces this object only at the end: "fill=0.5,load=-1" fails
  // at load and leaves fill as it was too.
  AdNetworkSettings changed = *this;
  while (!list.empty()) {
    const size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    // Empty items are passed over, so a trailing or doubled comma does no harm, and an empty list
    // succeeds with no change.
    if (item.empty()) continue;
    const size_t equals = item.find('=');
    if (equals == std::string_view::npos) {
      error = Quoted(item) + " is not key=value";
      return false;
    }
    // Split at the first equals sign: "fill=0=1" has the value "0=1", which is refused. When a key
    // is repeated the last value wins.
    if (!SetField(changed, item.substr(0, equals), item.substr(equals + 1), error)) return false;
  }
  *this = changed;
  return true;
}

}  // namespace Platform
