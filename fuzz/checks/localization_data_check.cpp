// The language file (localization/localization_data.h). Read takes any bytes: it refuses a text that is too
// long, not JSON or has no "items" array, and otherwise gives, in file order, exactly the entries that are
// objects with a usable "key" and "value": non-empty key and value strings within their limits, valid UTF-8,
// free of NUL characters.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/checks/fuzz_checks.h"
#include "localization/localization_data.h"

namespace Kovo::Fuzz {
namespace {

constexpr const char* kReader = "LocalizationData";

// Whether `s` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > s.size()) return false;
    unsigned long code = length == 1 ? c : c & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr unsigned long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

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
