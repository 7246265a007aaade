// The seven language files the build ships (content/lang, read from the build's content folder): each holds
// a text for every key the game uses and nothing else, keeps the placeholders of the English text, and
// draws with the fonts the screens use.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "localization/game_texts.h"
#include "localization/localization_manager.h"
#include "platform/ui/font.h"
#include "platform/ui/font_cache.h"
#include "tests/localization/shipped_tables.h"

namespace Kovo {
namespace {

using Testing::ShippedTable;
using Table = Testing::TextTable;

// The placeholders of a text, in order ("{0}", ...), and any other brace.
std::vector<std::string> Placeholders(const std::string& text) {
  std::vector<std::string> found;
  // Walks from brace to brace. For "{0} x {1" it takes "{0}" first, then finds a "{" that is never
  // closed and lists it alone, giving {"{0}", "{"}.
  for (size_t at = text.find_first_of("{}"); at != std::string::npos; at = text.find_first_of("{}", at + 1)) {
    const size_t end = text[at] == '{' ? text.find('}', at) : std::string::npos;
    found.push_back(end == std::string::npos ? text.substr(at, 1) : text.substr(at, end - at + 1));
    // Continues after the closing brace, which would otherwise be listed a second time as a stray
    // "}".
    if (end != std::string::npos) at = end;
  }
  return found;
}

// The parameter is a language code, which is also the file name without ".json".
class LanguageFile : public ::testing::TestWithParam<std::string_view> {};

TEST_P(LanguageFile, HoldsATextForEveryKeyTheGameUsesAndNoOther) {
  const Table table = ShippedTable(GetParam());
  const auto keys = GameTexts::Keys();
  for (std::string_view key : keys) {
    auto it = table.find(std::string(key));
    // Stops at the first missing key, because the next check dereferences the iterator.
    ASSERT_NE(it, table.end()) << GetParam() << ".json has no text for the key \"" << key << "\"";
    EXPECT_FALSE(it->second.empty()) << GetParam() << ": " << key;
  }
  const std::set<std::string_view> known(keys.begin(), keys.end());
  for (const auto& [key, text] : table) EXPECT_TRUE(known.count(key)) << GetParam() << ".json has the unknown key \"" << key << "\"";
}

TEST_P(LanguageFile, KeepsThePlaceholdersOfTheEnglishText) {
  const Table english = ShippedTable("en");
  const Table table = ShippedTable(GetParam());
  for (const auto& [key, text] : english) {
    auto it = table.find(key);
    if (it == table.end()) continue;  // the test above names it
    // The lists are compared in order, so a translation that swaps "{0}" and "{1}" fails even
    // though it holds both.
    EXPECT_EQ(Placeholders(it->second), Placeholders(text)) << GetParam() << ": " << key << " = " << it->second;
  }
}

TEST_P(LanguageFile, EveryCharacterIsDrawnByTheFontsOfTheScreens) {
  const Table table = ShippedTable(GetParam());
  for (const auto* font : {&Platform::Font::Default(), &Platform::Font::DefaultBold()}) {
    TTF_Font* ttf = Platform::FontCache::Get((*font)->Path(), 32);
    ASSERT_NE(ttf, nullptr) << (*font)->Path();
    for (const auto& [key, text] : table) {
      const auto* p = reinterpret_cast<const unsigned char*>(text.c_str());
      while (*p) {
        Uint32 cp = *p;
        // The lead byte of a UTF-8 sequence tells how many bytes follow. For "é" (C3 A9) it is
        // 0xC3, so one.
        const int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
        // Strips the length bits from the lead byte: with one extra byte the mask is 0x1F and 0xC3
        // becomes 0x03. The loop below then makes (0x03 << 6) | 0x29 = 0xE9.
        if (extra) cp &= (0x3Fu >> extra);
        ++p;
        // Testing *p as well keeps a sequence cut off at the end of the text from running past the
        // terminating zero.
        for (int i = 0; i < extra && *p; ++i) cp = (cp << 6) | (*p++ & 0x3Fu);
        // A line break separates lines and needs no glyph.
        if (cp == '\n') continue;
        EXPECT_TRUE(TTF_GlyphIsProvided32(ttf, cp))
            << (*font)->Name() << " lacks U+" << std::hex << cp << " of " << GetParam() << ": " << key;
      }
    }
  }
}

// Runs each test once per supported language and names the run after the code. GoogleTest takes
// only letters, digits and underscores in such names.
INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFile, ::testing::ValuesIn(LocalizationManager::SupportedLanguages().begin(),
                                                                    LocalizationManager::SupportedLanguages().end()),
                         [](const ::testing::TestParamInfo<std::string_view>& language) { return std::string(language.param); });

}  // namespace
}  // namespace Kovo
