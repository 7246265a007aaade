// The texts of song folders: encodings, numbers and song.ini.
#include <gtest/gtest.h>

#include "song_import/number_text.h"
#include "song_import/song_ini.h"
#include "song_import/text_encoding.h"

namespace Kovo::Tools {
namespace {

// "Café – ÿ€" in each encoding a song pack may use; the UTF-16 ones add a G clef outside the BMP.
TEST(TextEncoding, DecodesEachEncodingSongPacksComeInToUtf8) {
  struct Case {
    const char* name;
    // A std::string because UTF-16 text contains zero bytes. Those entries pass their length
    // explicitly, since a plain literal would end at the first zero. Literals are split after some
    // escapes because a hex escape swallows every hex digit that follows it.
    std::string bytes;
    TextEncoding encoding;
    std::string utf8;
  };
  // A byte order mark settles the encoding, even when the text after it is broken. Without one,
  // valid UTF-8 is taken as UTF-8 and anything else as Windows-1252, which is why the overlong
  // pair C0 AF turns into two characters. The surrogates D834 DD1E join into U+1D11E, four bytes
  // in UTF-8.
  const Case cases[] = {
      {"plain UTF-8", "Caf\xC3\xA9 \xE2\x80\x93 \xC3\xBF\xE2\x82\xAC", TextEncoding::Utf8, "Caf\xC3\xA9 \xE2\x80\x93 \xC3\xBF\xE2\x82\xAC"},
      {"UTF-8 with a BOM", "\xEF\xBB\xBF" "Caf\xC3\xA9", TextEncoding::Utf8Bom, "Caf\xC3\xA9"},
      {"Latin-1", "Caf\xE9 \xFF", TextEncoding::Windows1252, "Caf\xC3\xA9 \xC3\xBF"},
      {"Windows-1252", "Caf\xE9 \x96 \x80 \x93x\x94", TextEncoding::Windows1252,
       "Caf\xC3\xA9 \xE2\x80\x93 \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
      {"Windows-1252 undefined byte", "a\x81z", TextEncoding::Windows1252, "a\xEF\xBF\xBDz"},
      {"UTF-16 LE", std::string("\xFF\xFE" "C\0a\0f\0\xE9\0\x34\xD8\x1E\xDD", 14), TextEncoding::Utf16Le,
       "Caf\xC3\xA9\xF0\x9D\x84\x9E"},
      {"UTF-16 BE", std::string("\xFE\xFF\0C\0a\0f\0\xE9\xD8\x34\xDD\x1E", 14), TextEncoding::Utf16Be,
       "Caf\xC3\xA9\xF0\x9D\x84\x9E"},
      {"UTF-16 lone surrogate and odd end", std::string("\xFF\xFE\x34\xD8" "a\0z", 7), TextEncoding::Utf16Le,
       "\xEF\xBF\xBD" "a\xEF\xBF\xBD"},
      {"broken UTF-8 after a BOM", "\xEF\xBB\xBF" "a\xC3(\xED\xA0\x80", TextEncoding::Utf8Bom,
       "a\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong UTF-8 is not UTF-8", "\xC0\xAF", TextEncoding::Windows1252, "\xC3\x80\xC2\xAF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectTextEncoding(c.bytes), c.encoding) << c.name;
    const std::string decoded = DecodeText(c.bytes);
    EXPECT_EQ(decoded, c.utf8) << c.name;
    // Holds for the broken inputs as well, because what cannot be decoded becomes U+FFFD.
    EXPECT_TRUE(IsValidUtf8(decoded)) << c.name;
  }
}

TEST(ReadNumber, TakesPlainDecimalsInRangeAndRefusesTheRestNamingTheKey) {
  // Both ends belong to the range, as the 60000 case shows, and the unit appears in the message of
  // a refusal.
  const NumberRange range{-60000, 60000, "milliseconds"};
  struct Case {
    const char* text;
    std::optional<double> value;
    const char* reason;
  };
  // The two large numbers fail differently: 1e300 fits in a double and is refused by the range,
  // while 1e999 does not fit at all. Trailing text such as the ms in 12ms refuses the whole value
  // instead of being dropped.
  const Case cases[] = {
      {"250", 250, ""},
      {"-12.5", -12.5, ""},
      {"+3", 3, ""},
      {"2.5e3", 2500, ""},
      {".5", 0.5, ""},
      {"60000", 60000, ""},
      {"nan", std::nullopt, "not a plain decimal number"},
      {"NaN", std::nullopt, "not a plain decimal number"},
      {"-nan", std::nullopt, "not a plain decimal number"},
      {"inf", std::nullopt, "not a plain decimal number"},
      {"-Infinity", std::nullopt, "not a plain decimal number"},
      {"0x1p3", std::nullopt, "not a plain decimal number"},
      {"1e300", std::nullopt, "outside -60000 to 60000 milliseconds"},
      {"-60001", std::nullopt, "outside -60000 to 60000 milliseconds"},
      {"1e999", std::nullopt, "beyond what a number can hold"},
      {"", std::nullopt, "is empty"},
      {"12ms", std::nullopt, "not a plain decimal number"},
      {"1,5", std::nullopt, "not a plain decimal number"},
      {"1e", std::nullopt, "not a plain decimal number"},
      {"-", std::nullopt, "not a plain decimal number"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto value = ReadNumber("delay", c.text, range, error);
    EXPECT_EQ(value, c.value) << c.text;
    if (!c.value) {
      // Searching backwards from position 0 can match only at the start, so this checks that the
      // message begins with the key and the quoted text.
      EXPECT_EQ(error.rfind("delay \"" + std::string(c.text) + "\"", 0), 0u) << error;
      EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
  }
}

TEST(ReadNumber, ARefusalShowsALongTextCutBetweenCharacters) {
  // "x" and two-byte characters: the 40 bytes shown at most end between the 19th and the 20th character.
  std::string text = "x";
  std::string shown = "x";
  // The text is 51 bytes long. After x and 19 characters 39 bytes are used, and the next character
  // would need bytes 40 and 41, so it is left out whole.
  for (int i = 0; i < 25; ++i) text += "\xC3\x84";
  for (int i = 0; i < 19; ++i) shown += "\xC3\x84";
  std::string error;
  EXPECT_FALSE(ReadNumber("delay", text, {0, 1}, error));
  EXPECT_TRUE(IsValidUtf8(error)) << error;
  EXPECT_EQ(error.rfind("delay \"" + shown + "...\" is not a plain decimal number", 0), 0u) << error;
}

TEST(SongIni, ReadsUtf16AndCodePageFilesAndRefusesOddNumbers) {
  const std::string utf8 = "[song]\r\nname = Caf\xC3\xA9\r\ndelay = nan\r\n";
  std::string utf16 = "\xFF\xFE";
  // Characters below 256 have the same number in Latin-1 and Unicode, so a zero after each byte
  // gives little-endian UTF-16, and E9 becomes U+00E9.
  for (char c : std::string("[song]\r\nname = Caf\xE9\r\ndelay = nan\r\n")) utf16 += std::string{c, '\0'};
  // The third text has bare line feeds and the other two have carriage returns as well, so both
  // line endings must give the same values.
  for (const std::string& bytes : {utf8, utf16, std::string("[song]\nname = Caf\xE9\ndelay = nan\n")}) {
    const SongIni ini = SongIni::Parse(bytes);
    EXPECT_EQ(ini.Get("name"), "Caf\xC3\xA9");
    // A value the file does not contain, so any write to it shows. A refused number must leave it
    // alone.
    double delay = 7;
    std::string error;
    EXPECT_FALSE(ini.Number("delay", {-1000, 1000}, delay, error));
    EXPECT_EQ(delay, 7);
    EXPECT_EQ(error, "delay \"nan\" is not a plain decimal number");
    // A missing key is not an error: the call succeeds and the caller's default stays in place.
    EXPECT_TRUE(ini.Number("missing", {-1000, 1000}, delay, error));
    EXPECT_EQ(delay, 7);
  }
}

}  // namespace
}  // namespace Kovo::Tools
