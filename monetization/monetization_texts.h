#pragma once
// Texts of the monetization screens (the more-coins popup). The localization subsystem installs its lookup
// while it exists; until then each key shows its English text, and an unknown key "Localized text not found"
// as the language table would.
#include <functional>
#include <string>
#include <string_view>

namespace Kovo {

class MonetizationTexts {
 public:
  static constexpr std::string_view kMoreCoinsTitle = "MoreCoinsTitle";
  // Holds "{0}" for the coins one video gives.
  static constexpr std::string_view kMoreCoinsMessage = "MoreCoinsMessage";
  static constexpr std::string_view kWatchVideo = "WatchVideo";
  static constexpr std::string_view kNoThanks = "NoThanks";
  static constexpr std::string_view kMissingText = "Localized text not found";

  static inline std::function<std::string(std::string_view key)> LocalizedValueHook;

  static std::string Get(std::string_view key);
  static std::string English(std::string_view key);
};

}  // namespace Kovo
