/*
 * Answers text and path requests from an installed hook when there is one, and otherwise from a
 * small English table and a fixed language code. The built-in lookup always gives a text: an
 * unknown key yields the missing-text string.
 */
#include "screens/ingame/hud_texts.h"

#include <array>
#include <utility>

namespace Kovo {
namespace {

// The English language table's entries for the keys above: the one place their texts are written.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kEnglish = {{
    {HudTexts::kPaused, "PAUSED"},
    {HudTexts::kResume, "Resume"},
    {HudTexts::kRestart, "Restart"},
    {HudTexts::kMenu, "Menu"},
    {HudTexts::kContinueTitle, "CONTINUE?"},
    {HudTexts::kContinueMessage, "Refill your mania and keep playing"},
}};

constexpr std::string_view kLangKey = "{lang}";
constexpr std::string_view kDefaultLanguage = "en";

}  // namespace

std::string HudTexts::Get(std::string_view key) {
  if (LocalizedValueHook) return LocalizedValueHook(key);
  return English(key);
}

std::string HudTexts::English(std::string_view key) {
  for (const auto& [k, text] : kEnglish)
    if (k == key) return std::string(text);
  return std::string(kMissingText);
}

std::string HudTexts::FormatPath(const std::string& path) {
  if (FormatPathHook) return FormatPathHook(path);
  std::string out = path;
  // The search resumes after the inserted code, so replaced text is not scanned again: in
  // "a/{lang}/b" the match at 2 becomes "en" and the search goes on from 4.
  for (size_t at = out.find(kLangKey); at != std::string::npos; at = out.find(kLangKey, at + kDefaultLanguage.size()))
    out.replace(at, kLangKey.size(), kDefaultLanguage);
  return out;
}

void HudTexts::Clear() {
  LocalizedValueHook = nullptr;
  FormatPathHook = nullptr;
}

}  // namespace Kovo
