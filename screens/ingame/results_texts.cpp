/*
 * Supplies the wording of the results screens: a key goes through Get to the localization hook or,
 * without one, to the built-in English table. The table is constant, so the hook is the only state
 * that changes an answer. Format is independent of the lookup and fills a value into whatever
 * pattern it is given.
 */
#include "screens/ingame/results_texts.h"

#include <array>
#include <utility>

namespace Kovo {
namespace {

// The English language table of the keys above: the one place these texts live until localization does.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kEnglish = {{
    {ResultsTexts::kLevelWonTitle, "SONG COMPLETE"},
    {ResultsTexts::kGameOverTitle, "GAME OVER"},
    {ResultsTexts::kGameOverMessage, "The crowd wants more.\nTry again?"},
    {ResultsTexts::kScore, "Score"},
    {ResultsTexts::kHitRate, "Hit rate"},
    {ResultsTexts::kMaxCombo, "Max combo"},
    {ResultsTexts::kPerfect, "Perfect"},
    {ResultsTexts::kGood, "Good"},
    {ResultsTexts::kBad, "Bad"},
    {ResultsTexts::kMiss, "Miss"},
    {ResultsTexts::kCoinsEarned, "Coins earned"},
    {ResultsTexts::kCollect, "Collect"},
    {ResultsTexts::kDoubleCoins, "Double"},
    {ResultsTexts::kVideoStarting, "Video starting in {0}.."},
    {ResultsTexts::kReceiveCoins, "receive {0} coins"},
    {ResultsTexts::kDoubleWord, "double"},
    {ResultsTexts::kNextSong, "Next"},
    {ResultsTexts::kRestart, "Restart"},
    {ResultsTexts::kMenu, "Songs"},
    {ResultsTexts::kShare, "Share"},
    {ResultsTexts::kLike, "Like"},
    {ResultsTexts::kCoinMultiplier, "Coins x2"},
}};

}  // namespace

std::string ResultsTexts::English(std::string_view key) {
  for (const auto& [k, text] : kEnglish)
    if (k == key) return std::string(text);
  return std::string(kMissingText);
}

std::string ResultsTexts::Get(std::string_view key) {
  // An installed hook answers alone: a key it lacks is not looked up in the English table
  // afterwards.
  if (LocalizedValueHook) return LocalizedValueHook(key);
  return English(key);
}

std::string ResultsTexts::Format(std::string_view pattern, std::string_view value) {
  std::string out;
  out.reserve(pattern.size() + value.size());
  for (size_t i = 0; i < pattern.size();) {
    // Near the end compare sees fewer than three characters and just fails to match, so no length
    // check is needed. Inserted text is not scanned again: "receive {0} coins" with "50" gives
    // "receive 50 coins", and a "{0}" inside the value stays as it is.
    if (pattern.compare(i, 3, "{0}") == 0) {
      out.append(value);
      i += 3;
    } else {
      out.push_back(pattern[i++]);
    }
  }
  return out;
}

}  // namespace Kovo
