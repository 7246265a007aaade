/*
 * Checks the UTF-8 helpers mostly through tables of inputs and expected results: telling
 * well-formed text from malformed, measuring one sequence, making text printable within a byte
 * limit and encoding code points. IsValid is tested first against hand-written bytes, and the
 * other tests then use it to check what Printable and Append produce.
 */
#include "platform/core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace Platform {
namespace {

TEST(Utf8, TellsWellFormedTextFromEveryKindOfMalformedSequence) {
  struct Case {
    const char* name;
    std::string text;
    bool valid;
  };
  // The cases sit on both sides of the limits: F4 8F BF BF is U+10FFFF, the last code point, and
  // F4 90 80 80 is the one after it.
  const Case cases[] = {
      {"empty", "", true},
      {"ASCII longer than a word", "plain ASCII text of more than eight bytes", true},
      {"two, three and four bytes", "é ✓ 🎸 and more ASCII after them", true},
      {"the highest code point", "\xF4\x8F\xBF\xBF", true},
      {"a lone continuation byte", "ab\x80", false},
      {"an overlong slash", "\xC0\xAF", false},
      {"an overlong three-byte form", "\xE0\x80\xAF", false},
      {"a surrogate", "\xED\xA0\x80", false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
      {"a truncated sequence at the end", "fine until \xE2\x9C", false},
      {"a lead byte that never starts one", "\xFF", false},
      {"a broken sequence after eight ASCII bytes", "12345678\xC3(", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8::IsValid(c.text), c.valid) << c.name;
  // The second argument is a byte offset. A result of 0 marks a broken sequence, here a lead byte
  // without its continuation.
  EXPECT_EQ(Utf8::SequenceLength("\xF0\x9F\x8E\xB8", 0), 4u);
  EXPECT_EQ(Utf8::SequenceLength("a\xC3\xA9", 1), 2u);
  EXPECT_EQ(Utf8::SequenceLength("\xC3", 0), 0u);
}

TEST(Utf8, MakesOutsideTextPrintableAndCutsItOnACharacterBoundary) {
  struct Case {
    const char* name;
    std::string text;
    size_t maxBytes;
    std::string printable;
  };
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  // A control character becomes one mark even when it takes two bytes, as C2 85 does, while
  // malformed input gets a mark for each bad byte. The limit counts the text kept, not the dots:
  // "ab🎸" is 6 bytes, so with a limit of 4 the cut falls after "ab".
  const Case cases[] = {
      {"plain text stays", "HTTP/1.1 404 Not Found", 200, "HTTP/1.1 404 Not Found"},
      {"characters of every length stay", "é ✓ 🎸", 200, "é ✓ 🎸"},
      {"line breaks and tabs", "a\r\nb\tc", 200, "a" + r + r + "b" + r + "c"},
      {"terminal escape codes", "\x1B[2Jred\x7F", 200, r + "[2Jred" + r},
      {"a C1 control", "a\xC2\x85" "b", 200, "a" + r + "b"},
      {"each bad byte", "\xFF\xC3(", 200, r + r + "("},
      {"a NUL", std::string("a\0b", 3), 200, "a" + r + "b"},
      {"cut before a character that would not fit", "ab🎸", 4, "ab..."},
      {"cut exactly at the bound", "abcd", 4, "abcd"},
      {"cut after the bound", "abcde", 4, "abcd..."},
  };
  for (const Case& c : cases) {
    const std::string printable = Utf8::Printable(c.text, c.maxBytes);
    EXPECT_EQ(printable, c.printable) << c.name;
    EXPECT_TRUE(Utf8::IsValid(printable)) << c.name;
  }
}

TEST(Utf8, WritesEachCodePointInTheShortestForm) {
  // The points straddle each change of length: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFD and 0x10000.
  // Both arrays are read by the same index and must stay in step.
  const char32_t points[] = {0x24, 0x7F, 0x80, 0xE9, 0x7FF, 0x800, 0x2713, 0xFFFD, 0x10000, 0x1F3B8, 0x10FFFF};
  const size_t lengths[] = {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  for (size_t i = 0; i < std::size(points); ++i) {
    std::string out;
    Utf8::Append(out, points[i]);
    EXPECT_EQ(out.size(), lengths[i]) << std::hex << static_cast<unsigned>(points[i]);
    EXPECT_TRUE(Utf8::IsValid(out));
    EXPECT_EQ(Utf8::SequenceLength(out, 0), lengths[i]);
  }
  std::string guitar;
  Utf8::Append(guitar, 0x1F3B8);
  EXPECT_EQ(guitar, "\xF0\x9F\x8E\xB8");
}

}  // namespace
}  // namespace Platform
