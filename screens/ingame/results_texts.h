#pragma once
// Texts of the results screens by language-table key. The localization subsystem installs its lookup
// (LocalizationManager.GetLocalizedValue) while it exists; until then the English text of each key is used,
// and an unknown key shows "Localized text not found" as the language table would.
#include <functional>
#include <string>
#include <string_view>

namespace Kovo {

class ResultsTexts {
 public:
  // Keys the results screens show.
  static constexpr std::string_view kLevelWonTitle = "LevelWonTitle";
  static constexpr std::string_view kGameOverTitle = "GameOverTitle";
  static constexpr std::string_view kGameOverMessage = "GameOverMessage";
  static constexpr std::string_view kScore = "Score";
  static constexpr std::string_view kHitRate = "HitRate";
  static constexpr std::string_view kMaxCombo = "MaxCombo";
  static constexpr std::string_view kPerfect = "Perfect";
  static constexpr std::string_view kGood = "Good";
  static constexpr std::string_view kBad = "Bad";
  static constexpr std::string_view kMiss = "Miss";
  static constexpr std::string_view kCoinsEarned = "CoinsEarned";
  static constexpr std::string_view kCollect = "Collect";
  static constexpr std::string_view kDoubleCoins = "DoubleCoins";
  static constexpr std::string_view kVideoStarting = "VideoStarting";
  static constexpr std::string_view kReceiveCoins = "ReceiveCoins";
  static constexpr std::string_view kDoubleWord = "DoubleWord";
  static constexpr std::string_view kNextSong = "NextSong";
  static constexpr std::string_view kRestart = "Restart";
  static constexpr std::string_view kMenu = "Menu";
  static constexpr std::string_view kShare = "Share";
  static constexpr std::string_view kLike = "Like";
  static constexpr std::string_view kCoinMultiplier = "CoinMultiplier";
  static constexpr std::string_view kMissingText = "Localized text not found";

  // The localization subsystem's lookup; empty while there is none.
  static inline std::function<std::string(std::string_view key)> LocalizedValueHook;

  // The text of a key in the current language.
  static std::string Get(std::string_view key);
  // The built-in English text of a key, or the missing-text answer.
  static std::string English(std::string_view key);
  // `pattern` with every "{0}" replaced by `value`.
  static std::string Format(std::string_view pattern, std::string_view value);
};

}  // namespace Kovo
