// The language file (localization/localization_data.h). Read takes any bytes: it refuses a text that is too
// long, not JSON or has no "items" array, and otherwise gives, in file order, exactly the entries that are
// objects with a usable "key" and "value": non-empty key and value strings within their limits, valid UTF-8,
// free of NUL characters.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/checks/check_text.h"
#include "fuzz/checks/fuzz_checks.h"
#include "localization/localization_data.h"

namespace Kovo::Fuzz {
namespace {

constexpr const char* kReader = "LocalizationData";

bool Usable(const nlohmann::json& entry, const char* member, std::size_t maxBytes, bool allowEmpty) {
  if (!entry.contains(member) || !entry[member].is_string()) return false;
  const auto& s = entry[member].get_ref<const std::string&>();
  return (allowEmpty || !s.empty()) && s.size() <= maxBytes && s.find('\0') == std::string::npos;
}

}  // namespace

bool CheckLocalizationData(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto read = LocalizationData::Read(text, &error);
  const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  const bool readable = text.size() <= LocalizationData::kMaxFileBytes && !root.is_discarded() && root.is_object() &&
                        root.contains("items") && root["items"].is_array();
  if (read.has_value() != readable) Broken(kReader, read ? "accepted a text that is no language file" : "refused a language file");
  if (!read) {
    if (error.empty()) Broken(kReader, "refused a text without saying why");
    return false;
  }
  size_t next = 0;
  for (const auto& entry : root["items"]) {
    const bool usable = entry.is_object() && Usable(entry, "key", LocalizationData::kMaxKeyBytes, false) &&
                        Usable(entry, "value", LocalizationData::kMaxValueBytes, true);
    if (!usable) continue;
    if (next >= read->items.size()) Broken(kReader, "left out a usable entry");
    const LocalizationItem& item = read->items[next++];
    if (item.key != entry["key"].get<std::string>() || item.value != entry["value"].get<std::string>())
      Broken(kReader, "gave an entry other than the file's, or out of order");
    if (!ValidUtf8(item.key) || !ValidUtf8(item.value)) Broken(kReader, "gave text that is not UTF-8");
  }
  if (next != read->items.size()) Broken(kReader, "gave entries the file does not hold");
  return true;
}

}  // namespace Kovo::Fuzz
