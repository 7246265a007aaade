#include "platform/core/text_case.h"

#include <gtest/gtest.h>

#include <string>

namespace Kovo {
namespace {

TEST(TextCase, LowersEveryScriptOfTheGamesLanguagesAndLeavesOtherBytesAlone) {
  struct Case {
    std::string text, lower;
  };
  const Case cases[] = {
      {"War_Of_Freedom", "war_of_freedom"},
      {"ÀÉÎÕÜ Ç Ñ", "àéîõü ç ñ"},               // French, Portuguese, Spanish, Italian accents
      {"STRASSE ÄÖÜ", "strasse äöü"},           // German
      {"ПЕСНЯ Ёлка", "песня ёлка"},             // Russian
      {"ΣΟΦΟΣ", "σοφος"},                       // final sigma by context, not a table lookup
      {"İ", "i\xCC\x87"},                       // one letter whose lower case is longer
      {"I", "i"},                               // no Turkish rule: the result ignores the locale
      {"日本語 123 !?", "日本語 123 !?"},       // no case: unchanged
      {std::string("A\xFF" "B\xC3", 4), std::string("a\xFF" "b\xC3", 4)},  // invalid bytes pass through
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToLowerInvariant(c.text), c.lower) << c.text;
}

TEST(TextCase, EqualityIgnoresCaseButNotOtherDifferences) {
  EXPECT_TRUE(EqualsIgnoringCase("Song1Metal", "SONG1METAL"));
  EXPECT_TRUE(EqualsIgnoringCase("/Música/Été.mp3", "/MÚSICA/ÉTÉ.MP3"));
  EXPECT_TRUE(EqualsIgnoringCase("Песня", "пЕСНЯ"));
  EXPECT_FALSE(EqualsIgnoringCase("Musica", "Música"));
  EXPECT_FALSE(EqualsIgnoringCase("song", "song "));
  EXPECT_FALSE(EqualsIgnoringCase(std::string("\xFF", 1), std::string("\xFE", 1)));
}

}  // namespace
}  // namespace Kovo
