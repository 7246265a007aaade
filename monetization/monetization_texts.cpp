#include "monetization/monetization_texts.h"

#include <array>
#include <utility>

namespace Kovo {
namespace {

// The English language table's entries for the keys above: the one place their texts are written.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kEnglish = {{
    {MonetizationTexts::kMoreCoinsTitle, "MORE COINS"},
    {MonetizationTexts::kMoreCoinsMessage, "Watch a video and get {0} coins"},
    {MonetizationTexts::kWatchVideo, "Watch"},
    {MonetizationTexts::kNoThanks, "No, thanks"},
}};

}  // namespace

std::string MonetizationTexts::Get(std::string_view key) {
  if (LocalizedValueHook) return LocalizedValueHook(key);
  return English(key);
}

std::string MonetizationTexts::English(std::string_view key) {
  for (const auto& [k, text] : kEnglish)
    if (k == key) return std::string(text);
  return std::string(kMissingText);
}

}  // namespace Kovo
