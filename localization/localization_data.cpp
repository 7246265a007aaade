/*
 * Turns the bytes of a language file into key and value pairs, with two grades of failure. A fault
 * of the whole file ends the read with no result and one reason, while a fault of a single entry
 * drops that entry and the loop goes on.
 */
#include "localization/localization_data.h"

#include <nlohmann/json.hpp>

namespace Kovo {
namespace {

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Why a key or value string cannot be used, or empty when it can.
std::string Unusable(const nlohmann::json& text, std::size_t maxBytes, bool allowEmpty) {
  if (!text.is_string()) return "is not a string";
  // get_ref throws when the JSON value is not a string, so the type check has to come first.
  const auto& s = text.get_ref<const std::string&>();
  if (s.empty() && !allowEmpty) return "is empty";
  // The size counts bytes, not letters: 4096 bytes hold 2048 Cyrillic letters, which take two each
  // in UTF-8.
  if (s.size() > maxBytes) return "is longer than " + std::to_string(maxBytes) + " bytes";
  if (s.find('\0') != std::string::npos) return "holds a NUL character";
  return {};
}

}  // namespace

std::optional<LocalizationData> LocalizationData::Read(std::string_view text, std::string* error,
                                                       std::vector<std::string>* skipped) {
  if (text.size() > kMaxFileBytes) {
    Fail(error, "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    return std::nullopt;
  }
  // The last argument turns exceptions off; a syntax error then shows as a discarded value.
  const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    Fail(error, "the file is not valid JSON (or not valid UTF-8)");
    return std::nullopt;
  }
  if (!root.is_object() || !root.contains("items") || !root["items"].is_array()) {
    Fail(error, "the file is not an object with an \"items\" array");
    return std::nullopt;
  }
  LocalizationData data;
  const auto& items = root["items"];
  data.items.reserve(items.size());
  for (std::size_t index = 0; index < items.size(); ++index) {
    const auto& entry = items[index];
    std::string why;
    if (!entry.is_object()) {
      why = "is not an object";
    } else if (!entry.contains("key")) {
      // The order of this chain matters: the later messages quote the key with get, which is sound
      // only once Unusable has accepted it.
      why = "has no \"key\"";
    } else if (std::string bad = Unusable(entry["key"], kMaxKeyBytes, false); !bad.empty()) {
      why = "has a key that " + bad;
    } else if (!entry.contains("value")) {
      why = "(\"" + entry["key"].get<std::string>() + "\") has no \"value\"";
    } else if (std::string badValue = Unusable(entry["value"], kMaxValueBytes, true); !badValue.empty()) {
      why = "(\"" + entry["key"].get<std::string>() + "\") has a value that " + badValue;
    }
    if (!why.empty()) {
      // The index counts from zero over all entries, dropped ones included, so it gives the place
      // in the file.
      if (skipped) skipped->push_back("entry " + std::to_string(index) + " " + why);
      continue;
    }
    data.items.push_back({entry["key"].get<std::string>(), entry["value"].get<std::string>()});
  }
  return data;
}

}  // namespace Kovo
