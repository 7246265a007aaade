#pragma once
// Texts and per-language picture paths of the in-game screen. The localization subsystem installs its
// lookup (LocalizationManager.GetLocalizedValue) and its path formatter (LocalizationManager.Format) while
// it exists; until then each key shows its English text, an unknown key shows "Localized text not found"
// as the language table would, and "{lang}" in a path becomes "en".
#include <functional>
#include <string>
#include <string_view>

namespace Kovo {

class HudTexts {
 public:
  // Keys the in-game screen shows.
  static constexpr std::string_view kPaused = "Paused";
  static constexpr std::string_view kResume = "Resume";
  static constexpr std::string_view kRestart = "Restart";
  static constexpr std::string_view kMenu = "Menu";
  static constexpr std::string_view kContinueTitle = "ContinueTitle";
  static constexpr std::string_view kContinueMessage = "ContinueMessage";
  static constexpr std::string_view kMissingText = "Localized text not found";

  // The localization subsystem's lookup and path formatter; empty while there is none.
  static inline std::function<std::string(std::string_view key)> LocalizedValueHook;
  static inline std::function<std::string(const std::string& path)> FormatPathHook;

  // The text of a key in the current language.
  static std::string Get(std::string_view key);
  // The built-in English text of a key, or the missing-text answer.
  static std::string English(std::string_view key);
  // A resource path with "{lang}" replaced by the current language code.
  static std::string FormatPath(const std::string& path);

  // Forgets the hooks (tests).
  static void Clear();
};

}  // namespace Kovo
