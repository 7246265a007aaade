/*
 * Feeds short JSON texts to a cursor that moves forward through them, and checks both what it
 * returns and when it throws JsonSyntaxError. A read advances the cursor, so a text gets a fresh
 * one for each way of reading, and ExpectEnd then shows that nothing was left over. Raw reading,
 * decoding and skipping have to reject the same malformed strings. Skipping is also held to a
 * nesting limit unless the cursor is built without one.
 */
#include "songs_data/json_cursor.h"

#include <gtest/gtest.h>

#include <string>

namespace Kovo::Engine::SongsData {
namespace {

TEST(JsonCursor, StringsComeRawOrDecodedAndEveryEscapeIsChecked) {
  struct Case {
    const char* json;
    const char* raw;
    const char* decoded;
  };
  // The raw form is the text between the quotes with its escapes untouched. Decoding joins a
  // surrogate pair into one character: d83c and dfb8 give 0x10000 + 0x3c * 0x400 + 0x3b8 =
  // 0x1f3b8, the guitar.
  const Case cases[] = {
      {R"("plain")", "plain", "plain"},
      {R"("a\"b\\c\/d")", R"(a\"b\\c\/d)", "a\"b\\c/d"},
      {R"("\b\f\n\r\t")", R"(\b\f\n\r\t)", "\b\f\n\r\t"},
      {R"("caf\u00e9 \u2713")", R"(caf\u00e9 \u2713)", "café ✓"},
      {R"("\ud83c\udfb8 rock")", R"(\ud83c\udfb8 rock)", "🎸 rock"},
      {R"("a run of plain text longer than eight bytes, then \"a quote\"")",
       R"(a run of plain text longer than eight bytes, then \"a quote\")",
       "a run of plain text longer than eight bytes, then \"a quote\""},
      {"\"raw ü ✓ stays\"", "raw ü ✓ stays", "raw ü ✓ stays"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    JsonCursor raw(c.json), decoded(c.json);
    EXPECT_EQ(raw.ReadString(), c.raw);
    EXPECT_EQ(decoded.ReadDecodedString(), c.decoded);
    raw.ExpectEnd();
    decoded.ExpectEnd();
  }
  const std::pair<std::string, const char*> bad[] = {
      {R"("bad \q escape")", "bad escape"},
      {R"("\u12G4")", "bad \\u escape"},
      {R"("short \u12")", "bad \\u escape"},
      {R"("\ud83c alone")", "lone surrogate"},
      {R"("\udfb8 low first")", "lone surrogate"},
      {R"("\ud83c\u0041")", "lone surrogate"},
      {"\"raw\ncontrol\"", "control character"},
      {R"("unterminated)", "unterminated string"},
      {"\"ends in a backslash\\", "unterminated string"},
  };
  for (const auto& [json, message] : bad) {
    SCOPED_TRACE(json);
    // A raw read and a skip don't need the decoded text, yet they must report the same error as
    // decoding, so a bad escape can't pass unnoticed on the cheaper paths.
    for (int way = 0; way < 3; ++way) {
      JsonCursor in(json);
      try {
        if (way == 0) in.ReadString();
        else if (way == 1) in.ReadDecodedString();
        else in.SkipValue();
        ADD_FAILURE() << "read";
      } catch (const JsonSyntaxError& error) {
        EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
      }
    }
  }
}

// As the general reader: a number too large for a double is refused, one too small for it reads as 0.
TEST(JsonCursor, NumbersBeyondADoubleAreRefusedAndTooSmallOnesReadAsZero) {
  EXPECT_EQ(JsonCursor("1e-400").ReadNumber(), 0);
  EXPECT_EQ(JsonCursor("-1e-400").ReadNumber(), 0);
  EXPECT_DOUBLE_EQ(JsonCursor("-0.5e+2").ReadNumber(), -50);
  // This is the smallest positive double, a subnormal, so it must not be flushed to 0 like 1e-400
  // above.
  EXPECT_GT(JsonCursor("4.9e-324").ReadNumber(), 0);
  for (const char* big : {"1e400", "-1e400", "1e99999999999"}) {
    JsonCursor in(big);
    EXPECT_THROW(in.ReadNumber(), JsonSyntaxError) << big;
  }
}

TEST(JsonCursor, SkippedValuesNestUpToTheCursorsDepth) {
  // The depth is 1 object, 1000 arrays, 1 object and 1 array, 1003 levels in all, which is more
  // than the default limit lets through.
  const std::string deep = "{\"x\": " + std::string(1000, '[') + "{\"k\": [1, \"v\", null, true]}" +
                           std::string(1000, ']') + ", \"y\": 2}";
  JsonCursor limited(deep);
  EXPECT_THROW(limited.SkipValue(), JsonSyntaxError);
  JsonCursor unlimited(deep, JsonCursor::kNoDepthLimit);
  unlimited.SkipValue();
  unlimited.ExpectEnd();
  // Skipping still checks the form of what it skips.
  for (const char* broken : {"[1, 2", "{\"a\" 1}", "[1,]", "{\"a\": [}]", "[tru]"}) {
    // With the depth limit off, the exception has to come from the broken syntax.
    JsonCursor in(broken, JsonCursor::kNoDepthLimit);
    EXPECT_THROW(in.SkipValue(), JsonSyntaxError) << broken;
  }
}

}  // namespace
}  // namespace Kovo::Engine::SongsData
