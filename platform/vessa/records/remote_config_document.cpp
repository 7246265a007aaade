/*
 * Converts JSON into a flat map of texts and back. Read and ReadCache check the size before
 * parsing and then share ReadObject, so both hold values to the same rules; CacheText writes the
 * wrapped form that ReadCache expects. One bad entry rejects the whole text, with the reason left
 * in why.
 */
#include "platform/vessa/records/remote_config_document.h"

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/core/utf8.h"

namespace Platform::RemoteConfigDocument {
namespace {

std::optional<Values> ReadObject(const nlohmann::json& json, std::string& why) {
  Values values;
  for (const auto& [key, value] : json.items()) {
    std::string textValue;
    if (value.is_string()) {
      textValue = value.get<std::string>();
    } else if (value.is_boolean()) {
      textValue = value.get<bool>() ? "true" : "false";
    } else if (value.is_number_integer()) {
      // is_number_integer also holds for unsigned values, and the parser stores non-negative
      // integers as unsigned. Read as int64, 18446744073709551615 would come out as -1.
      textValue = value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>()) : std::to_string(value.get<std::int64_t>());
    } else if (value.is_number_float() && std::isfinite(value.get<double>())) {
      // dump gives a short text that reads back as the same double: 0.1 stays "0.1", where
      // std::to_string would give "0.100000".
      textValue = nlohmann::json(value.get<double>()).dump();
    } else {
      why = "the value of \"" + Utf8::Printable(key, 64) + "\" is not a text, number or boolean";
      return std::nullopt;
    }
    if (key.empty() || key.size() > kMaximumKey || textValue.size() > kMaximumValue) {
      why = "a key or value is empty or too long";
      return std::nullopt;
    }
    values[key] = std::move(textValue);
  }
  return values;
}

}  // namespace

std::optional<Values> Read(std::string_view text, std::string& why) {
  if (text.size() > kMaximumDocument) {
    why = "the document is larger than " + std::to_string(kMaximumDocument) + " bytes";
    return std::nullopt;
  }
  // With exceptions turned off, malformed text parses to a discarded value, which is not an
  // object, so the next check catches it too.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) {
    why = "the document is not a JSON object";
    return std::nullopt;
  }
  return ReadObject(json, why);
}

std::optional<Values> ReadCache(std::string_view text, std::string& why) {
  if (text.size() > kMaximumCache) {
    why = "the file is larger than " + std::to_string(kMaximumCache) + " bytes";
    return std::nullopt;
  }
  const auto json = nlohmann::json::parse(text, nullptr, false);
  const auto values = json.is_object() ? json.find("values") : json.end();
  if (!json.is_object() || values == json.end() || !values->is_object()) {
    why = "it is not a JSON object with an object \"values\"";
    return std::nullopt;
  }
  return ReadObject(*values, why);
}

std::string CacheText(const Values& values) {
  // The explicit empty object matters when there are no values: ReadCache refuses a "values" that
  // is null or absent.
  nlohmann::json json = {{"values", nlohmann::json::object()}};
  for (const auto& [key, value] : values) json["values"][key] = value;
  return json.dump(2);
}

}  // namespace Platform::RemoteConfigDocument
