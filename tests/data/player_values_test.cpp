/*
 * Checks the JSON text of the player record: how it is written, what reads back from it and what
 * becomes of members that cannot be read. Records go through ToJsonText and return through
 * FromJson or FromJsonText, and are then compared whole, along with the list of dropped members
 * and the log. Reading is tolerant by member: a bad value is dropped and named while its
 * neighbours are kept. A text that is not a JSON object is refused as a whole. The JSON writer and
 * the per-difficulty slots of a song are also tested directly.
 */
#include "data/player_values.h"

#include <gtest/gtest.h>

#include "data/json_writer.h"
#include "test_support.h"

#include <limits>

namespace {

using Kovo::LocalSongSaveData;
using Kovo::PlayerValues;
using Kovo::SongInfo;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Sets each of the stored members that the next test lists. A field added to the record belongs
// here too, or the round trip would only compare its default.
PlayerValues FullRecord() {
  PlayerValues v;
  v.legacyValuesRecovered = true;
  v.coins = 1234;
  v.score = 98765;
  v.skynSelected = 2;
  v.effectsEnabled = false;
  v.vibratorEnabled = false;
  // 0.1 has no exact binary form, so this value shows whether floats are written in their short
  // form.
  v.speedSlider = 0.1f;
  v.difficultySelected = 2;
  v.userAlreadyRated = true;
  v.countToShowRatePopup = 3;
  v.localListInnited = true;
  v.firstRun = true;
  v.localSongs = {"/music/a.mp3", "/music/b c.mp3"};
  SongInfo song("SONG1METAL");
  song.score = {100, 200, 300};
  song.stars = {1, 2, 3};
  song.hitrate = {50.5f, 70.25f, 99.9f};
  song.isUnlocked = true;
  // The second song has only a code, so a record left at its defaults makes the round trip as
  // well.
  v.songsInfo = {song, SongInfo("other")};
  v.lstLocalSongs = {LocalSongSaveData("/music/b c.mp3", "B C", "Rock", 201.5f, false),
                     LocalSongSaveData("content://x%2Fy.MP3", "", "", 12.0f, true)};
  v.playCounter = 42;
  v.isLocalListMigratedToAPI29 = true;
  v.localSongsdeletedAfterAPI29Migration = 5;
  return v;
}

TEST(PlayerValues, StoredMembersAreTheFieldsInDeclarationOrder) {
  // ordered_json keeps the members in text order; plain nlohmann::json sorts its keys and would
  // hide a change of order.
  const OrderedJson stored = OrderedJson::parse(FullRecord().ToJsonText(false));
  std::vector<std::string> keys;
  for (auto& [key, value] : stored.items()) keys.push_back(key);
  // The unusual spellings are the stored keys. Correcting one would make texts saved under the old
  // key read as if the member were missing.
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "legacyValuesRecovered", "coins", "score", "skynSelected", "effectsEnabled",
                      "vibratorEnabled", "speedSlider", "difficultySelected", "userAlreadyRated",
                      "countToShowRatePopup", "localListInnited", "firstRun", "localSongs", "songsInfo",
                      "lstLocalSongs", "playCounter", "isLocalListMigratedToAPI29",
                      "localSongsdeletedAfterAPI29Migration"}));
  std::vector<std::string> songKeys, localKeys;
  for (auto& [key, value] : stored["songsInfo"][0].items()) songKeys.push_back(key);
  for (auto& [key, value] : stored["lstLocalSongs"][0].items()) localKeys.push_back(key);
  EXPECT_EQ(songKeys, (std::vector<std::string>{"code", "score", "stars", "hitrate", "isUnlocked"}));
  EXPECT_EQ(localKeys, (std::vector<std::string>{"code", "path", "duration", "name", "style", "isUri"}));
}

TEST(PlayerValues, RoundTripsThroughCompactAndIndentedTextWithShortFloats) {
  const PlayerValues original = FullRecord();
  const std::string compact = original.ToJsonText(false);
  // Widened to double, 0.1f would print as 0.10000000149011612; the writer must choose the
  // shortest text that reads back as the same float.
  EXPECT_NE(compact.find(R"("speedSlider":0.1,)"), std::string::npos) << compact;
  EXPECT_NE(compact.find(R"("hitrate":[50.5,70.25,99.9])"), std::string::npos) << compact;
  EXPECT_EQ(compact.find('\n'), std::string::npos);
  EXPECT_EQ(PlayerValues::FromJson(Json::parse(compact)), original);

  const std::string indented = original.ToJsonText(true);
  // rfind with position 0 can only match at the start, so this tests how the text begins.
  EXPECT_EQ(indented.rfind("{\n  \"legacyValuesRecovered\": true,\n  \"coins\": 1234,\n", 0), 0u) << indented;
  EXPECT_NE(indented.find("\n  \"songsInfo\": [\n    {\n      \"code\": \"SONG1METAL\",\n      \"score\": [\n"),
            std::string::npos) << indented;
  EXPECT_EQ(Json::parse(indented), Json::parse(compact));
  PlayerValues empty;
  EXPECT_NE(empty.ToJsonText(true).find("\"localSongs\": [],"), std::string::npos);
}

// Valid UTF-8 passes through unescaped, while each byte of an invalid sequence becomes one U+FFFD
// (EF BF BD): the overlong C0 AF gives two, the surrogate ED A0 80 three. The case with the zero
// byte passes its length of 12, since a plain literal would end at that byte.
TEST(JsonWriter, EscapesTextAndReplacesBadUtf8) {
  struct Case {
    std::string in;
    std::string json;  // as written, between the quotes
  } cases[] = {
      {"plain /path/a b.mp3", "plain /path/a b.mp3"},
      {"quote \" back \\ tab \t nl \n", "quote \\\" back \\\\ tab \\t nl \\n"},
      {std::string("nul \0 bell \x07", 12), "nul \\u0000 bell \\u0007"},
      {"Ærø – 音楽 🎸", "Ærø – 音楽 🎸"},
      {"bad \xff end \xc3", "bad \xEF\xBF\xBD end \xEF\xBF\xBD"},
      {"overlong \xc0\xaf surrogate \xed\xa0\x80", "overlong \xEF\xBF\xBD\xEF\xBF\xBD surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Kovo::JsonWriter out(false);
    out.String(c.in);
    EXPECT_EQ(out.Text(), "\"" + c.json + "\"");
    EXPECT_NO_THROW(Json::parse(out.Text()));
  }
  Kovo::JsonWriter numbers(false);
  numbers.BeginArray();
  // JSON has no infinity, so it is written as 0; negative zero keeps its sign as -0.
  for (float f : {0.1f, 245.32f, -0.0f, 1e30f, std::numeric_limits<float>::infinity()}) numbers.Float(f);
  numbers.EndArray();
  EXPECT_EQ(numbers.Text(), "[0.1,245.32,-0,1e+30,0]");
  EXPECT_EQ(Json::parse(numbers.Text())[1].get<float>(), 245.32f);
}

// Mixes good members with bad ones at several depths. The integer 1 is accepted for a float, but
// 2.0 is not accepted for an integer. Inside songsInfo the bare 17 is dropped while the songs on
// either side of it stay.
TEST(PlayerValues, ReadsReorderedMissingUnknownAndMistypedMembers) {
  Kovo::Testing::LogRecorder log;
  Json stored = Json::parse(R"({
    "unknownTopLevel": {"nested": [1, 2]},
    "coins": 55,
    "songsInfo": [{"stars": [3], "code": "X", "extra": true}, 17, {"hitrate": "bad", "score": [1, 2, 3, 4]}],
    "speedSlider": 1,
    "effectsEnabled": "yes",
    "score": 3000000000,
    "localSongs": ["/a.mp3", 5, "/b.mp3"],
    "difficultySelected": null,
    "playCounter": 7,
    "countToShowRatePopup": 18446744073709551615,
    "localSongsdeletedAfterAPI29Migration": -2147483649,
    "skynSelected": 2.0
  })");
  Kovo::JsonFields::DroppedMembers dropped;
  PlayerValues v = PlayerValues::FromJson(stored, &dropped);
  PlayerValues expected;
  expected.playCounter = 7;
  expected.coins = 55;
  expected.speedSlider = 1.0f;
  expected.localSongs = {"/a.mp3", "/b.mp3"};
  SongInfo first("X");
  // A short array fills the slots from the front and leaves the rest at 0, and this is not
  // reported as a drop.
  first.stars = {3, 0, 0};
  SongInfo second;
  // The fourth score has no slot: the first three are taken and the surplus is reported as
  // "score[3...]". The mistyped hitrate leaves its slots at their defaults.
  second.score = {1, 2, 3};
  expected.songsInfo = {first, second};
  // Mistyped members, null and integers beyond 32 bits (either sign) keep their defaults.
  EXPECT_EQ(v, expected);
  std::vector<std::string> names;
  for (const auto& d : dropped) names.push_back(d.member);
  // The names follow the order of the record's fields, not of the text: "skynSelected" comes last
  // in the text but second here. Unknown members such as "extra" are ignored without an entry.
  EXPECT_EQ(names, (std::vector<std::string>{"score", "skynSelected", "effectsEnabled", "difficultySelected",
                                             "countToShowRatePopup", "localSongs[1]", "songsInfo[1]",
                                             "songsInfo[2].score[3...]", "songsInfo[2].hitrate",
                                             "localSongsdeletedAfterAPI29Migration"}));
  EXPECT_TRUE(log.Contains("\"difficultySelected\" is null"));
  EXPECT_TRUE(log.Contains("\"effectsEnabled\""));
  EXPECT_TRUE(log.Contains("\"score\""));
  EXPECT_TRUE(log.Contains("\"songsInfo[2].hitrate\""));
  EXPECT_TRUE(log.Contains("\"countToShowRatePopup\""));
  EXPECT_TRUE(log.Contains("\"skynSelected\""));
}

// The reason for a dropped member says what it holds instead: a number is only called out of range where a
// number would do.
TEST(PlayerValues, ADroppedMemberIsNamedWithWhatItHolds) {
  struct Case {
    const char* text;
    const char* member;
    const char* why;
  };
  // Lists such as localSongs put the index into the member path, while the three-slot arrays are
  // named as a whole and the reason gives the element. Numbers are quoted as the parser holds
  // them, not as typed, so 1e10 appears as 10000000000.0.
  const Case cases[] = {
      {R"({"localSongs": [5]})", "localSongs[0]", "is the number 5, not a string"},
      {R"({"effectsEnabled": 1})", "effectsEnabled", "is the number 1, not a boolean"},
      {R"({"songsInfo": [{"code": -7}]})", "songsInfo[0].code", "is the number -7, not a string"},
      {R"({"coins": 3000000000})", "coins", "is the number 3000000000, out of the 32-bit range, not a 32-bit integer"},
      {R"({"coins": 2.5})", "coins", "is the number 2.5, written with a fraction or an exponent, not a 32-bit integer"},
      {R"({"coins": "12"})", "coins", "is a string, not a 32-bit integer"},
      {R"({"speedSlider": 1e39})", "speedSlider", "is the number 1e+39, past the 32-bit float range, not a 32-bit float"},
      {R"({"songsInfo": [{"stars": [1, 1e10]}]})", "songsInfo[0].stars",
       "has element 1 that is the number 10000000000.0, out of the 32-bit range, not a 32-bit integer"},
      {R"({"songsInfo": [{"hitrate": [true]}]})", "songsInfo[0].hitrate", "has element 0 that is a boolean, not a 32-bit float"},
  };
  for (const Case& c : cases) {
    Kovo::JsonFields::DroppedMembers dropped;
    // A dropped member does not fail the read; the record is still returned.
    ASSERT_TRUE(PlayerValues::FromJsonText(c.text, &dropped)) << c.text;
    ASSERT_EQ(dropped.size(), 1u) << c.text;
    EXPECT_EQ(dropped[0].member, c.member) << c.text;
    EXPECT_EQ(dropped[0].why, c.why) << c.text;
  }
}

// What reads from a text writes back as a text that reads the same, with nothing more dropped: the save
// after a tolerant load loses nothing else.
TEST(PlayerValues, WhatATextReadsWritesBackAndReadsTheSame) {
  // The texts sit at the edges: the 32-bit limits, values around the largest float, 1e-45 and
  // 1e-40 below the smallest normal float, keys given twice, and mistyped members among good ones.
  const char* texts[] = {
      "{}",
      R"({"coins": -2147483648, "score": 2147483647, "speedSlider": 3.4028234e38, "playCounter": -0})",
      R"({"speedSlider": -3.4028235677973366e38, "songsInfo": [{"hitrate": [3.402823567797e38]}]})",
      R"({"speedSlider": 1e-45, "coins": 5, "coins": 6, "songsInfo": [{"code": "A", "code": "B"}]})",
      R"({"songsInfo": [{"code": "Ünï\u0000\"\\", "score": [7], "hitrate": [0.1, 1e-40, -0.0, 9]}, 3]})",
      R"({"localSongs": ["x", null, true, "y"], "lstLocalSongs": [{"duration": 1e300, "name": "\ud83c\udfb8"}]})",
      R"({"coins": 1e30, "effectsEnabled": 1, "firstRun": null, "unknown": {"coins": "abc"}})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    std::string error;
    // This first read may drop members, so they are not collected; only the second read has to be
    // free of drops.
    auto first = PlayerValues::FromJsonText(text, nullptr, &error);
    ASSERT_TRUE(first) << error;
    for (bool indented : {false, true}) {
      Kovo::JsonFields::DroppedMembers dropped;
      auto again = PlayerValues::FromJsonText(first->ToJsonText(indented), &dropped, &error);
      ASSERT_TRUE(again) << error;
      // Compared with the first reading and not with the text, which may hold values that were
      // never taken.
      EXPECT_EQ(*again, *first);
      EXPECT_TRUE(dropped.empty()) << dropped.front().member;
    }
  }
}

TEST(PlayerValues, KeysGivenTwiceAreNamedWithTheirPathAndTheLastValueIsRead) {
  Kovo::Testing::LogRecorder log;
  Kovo::JsonFields::DroppedMembers dropped;
  auto v = PlayerValues::FromJsonText(
      R"({"coins": 1, "songsInfo": [{"code": "A"}, {"code": "B", "stars": [1], "code": "C"}], "coins": 2})", &dropped);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->coins, 2);
  ASSERT_EQ(v->songsInfo.size(), 2u);
  EXPECT_EQ(v->songsInfo[1].code, "C");
  // Both repeats are listed in the order they are completed in the text: the second "code" comes
  // before the second "coins".
  ASSERT_EQ(dropped.size(), 2u);
  EXPECT_EQ(dropped[0].member, "songsInfo[1].code");
  EXPECT_EQ(dropped[1].member, "coins");
  EXPECT_TRUE(log.Contains("\"coins\" is given more than once"));
}

// Numbers past the double range would be infinities; the parser refuses the whole text instead, so the
// store sets the file aside like any text that is no JSON.
TEST(PlayerValues, ANumberPastTheDoubleRangeIsNoJson) {
  // The later cases are refused for other reasons: NaN and Infinity are not JSON tokens, "[1]" is
  // JSON but not an object, and the last two are empty or cut off.
  for (const char* text : {R"({"coins": 1e400})", R"({"speedSlider": -1e400})", R"({"coins": NaN})",
                           R"({"coins": Infinity})", "[1]", "", "{\"coins\": 1"}) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(PlayerValues::FromJsonText(text, nullptr, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(SongInfo, SlotsCodesAndLegend) {
  SongInfo info("Song_A");
  info.score = {1, 2, 3};
  info.stars = {0, 1, 2};
  info.hitrate = {10, 20, 30};
  EXPECT_EQ(info.GetScore(2), 3);
  EXPECT_EQ(info.GetStars(1), 1);
  EXPECT_FLOAT_EQ(info.GetHitrate(0), 10);
  // Legend (3) has no slot, nor has anything outside 0..2.
  EXPECT_EQ(info.GetScore(3), 0);
  // An index outside the three slots answers 0 instead of reading past the array, so callers can
  // pass any difficulty.
  EXPECT_EQ(info.GetStars(-1), 0);
  EXPECT_FLOAT_EQ(info.GetHitrate(3), 0);
  EXPECT_TRUE(info.HasCode("song_a"));
  EXPECT_TRUE(info.HasCode("SONG_A"));
  // Only letter case is ignored: a trailing blank or a hyphen in place of the underscore makes a
  // different code.
  EXPECT_FALSE(info.HasCode("song_a "));
  EXPECT_FALSE(info.HasCode("song-a"));
}

}  // namespace
