#pragma once
// Typed key-value preferences kept in one file in the persistent-data directory, written on Save().
#include <string>
#include <string_view>

namespace Platform {

class Prefs {
 public:
  static int GetInt(std::string_view key, int fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0);
  static std::string GetString(std::string_view key, std::string_view fallback = "");
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes the file (temporary file, then rename, so a crash never leaves half a file). False on failure.
  static bool Save();
  // Forgets what is in memory and reads the file again (for tests and a change of data directory).
  static void Reload();
  // The file name inside the persistent-data directory.
  static constexpr const char* kFileName = "playerprefs.json";
};

}  // namespace Platform
