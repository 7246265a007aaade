#pragma once
// The stored form of one language file (content "lang/<code>.json"), read from any bytes:
//   {"items": [{"key": "Paused", "value": "PAUSED"}, {"key": "VideoStarting", "value": "Video in {0}.."}, ...]}
// Entries keep their file order; keys are case-sensitive; a value may hold "{0}" placeholders that callers fill.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kovo {

struct LocalizationItem {
  std::string key;
  std::string value;
};

struct LocalizationData {
  // Limits that keep a damaged or hostile file from reaching the screens: a whole file, a key and a text
  // (a text longer than any label holds would only make a huge texture).
  static constexpr std::size_t kMaxFileBytes = 4 << 20;
  static constexpr std::size_t kMaxKeyBytes = 256;
  static constexpr std::size_t kMaxValueBytes = 4096;

  std::vector<LocalizationItem> items;

  // Reads a language file. Nothing (and why, in `error`) when the text is longer than kMaxFileBytes, is not
  // JSON, or is not an object with an "items" array. Each entry that is not an object with a non-empty
  // "key" string of at most kMaxKeyBytes and a "value" string of at most kMaxValueBytes, both free of NUL
  // characters, is left out and described in `skipped`. Keys and values are valid UTF-8 (the JSON reader
  // refuses any other text). Duplicate keys are kept as they stand: the table decides which one counts.
  static std::optional<LocalizationData> Read(std::string_view text, std::string* error = nullptr,
                                              std::vector<std::string>* skipped = nullptr);
};

}  // namespace Kovo
