#pragma once
// Texts of the SDK's own screens in the device's language: the game services' fixed words, and names
// from the game-services catalogue given as one text or per language code.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Platform::VessaText {

// The device language's code among "en", "fr", "de", "it", "pt", "ru", "es"; "en" for any other.
std::string LanguageCode();

enum class Word {
  AchievementUnlocked, Achievements, Leaderboards, Close, Locked, Unlocked, YourBest, NoScoreYet,
  ChooseMp3, DropMp3, Cancel, Advertisement, RewardIn, RewardEarned
};
// The word in the language of `code` (English for an unknown code). YourBest holds "{0}" for the score,
// RewardIn for the seconds left.
std::string_view Get(Word word, std::string_view code);

// A catalogue text: a JSON string, or an object of language code to string (English, then any entry,
// when the language has none). Empty when the value is neither.
std::string Pick(const nlohmann::json& text, std::string_view code);

}  // namespace Platform::VessaText
