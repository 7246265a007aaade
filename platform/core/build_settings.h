#pragma once
// Values the build is configured with (service addresses, identifiers, the save pass phrase, the content
// server), read from "settings.json" in the content folder, so none of them is written into code.
#include <string>
#include <string_view>

namespace Platform {

class BuildSettings {
 public:
  static constexpr const char* kFileName = "settings.json";

  static std::string GetString(std::string_view key, std::string_view fallback = "");
  static long long GetInt(std::string_view key, long long fallback = 0);
  static bool GetBool(std::string_view key, bool fallback = false);
  static bool Has(std::string_view key);
  // A value of any type written as JSON text (objects and lists of settings); empty when absent.
  static std::string GetJsonText(std::string_view key);
  // Reads the settings from a file instead of the content folder's; false (and logged) when unreadable.
  static bool LoadFrom(const std::string& path);
  // Reads the settings from a text (what LoadFrom does with the file's content); `source` names it in the
  // log. False, and no values, when the text is not a JSON object.
  static bool LoadFromText(std::string_view text, std::string_view source);
  // Replaces one value in memory (tests, command-line overrides).
  static void Set(std::string_view key, std::string_view value);
  // Forgets what was read; the next access reads the content folder's file again.
  static void Reset();
};

}  // namespace Platform
