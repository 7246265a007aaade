// The take-over of the older editions' data into the player record: what each edition's text gives, what
// odd texts and values leave alone, and that it runs once.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "data/legacy_data_connection.h"
#include "data/legacy_values.h"
#include "data/save_data.h"
#include "save_data_fixture.h"

namespace {

using Kovo::LegacyDataConnection;
using Kovo::LegacyEdition;
using Kovo::LegacyValues;
using Kovo::PlayerValues;
using Kovo::SaveData;
using Kovo::SongInfo;
using Kovo::Testing::LogRecorder;

// The position in this list is the stored skin number: "gold" stands at index 2, which is what the
// tests expect in skynSelected.
constexpr std::array<std::string_view, 4> kSkins = {"classic", "evolution", "gold", "powerful"};

// The device's side: each edition's text as the test sets it; nothing means the device cannot be asked.
struct FakeLegacyDevice : LegacyDataConnection {
  std::optional<std::string> LegacyConfig() override {
    ++asks;
    return kovo1;
  }
  std::optional<std::string> LegacyConfigKovo2() override {
    ++asks;
    return kovo2;
  }
  std::span<const std::string_view> SkinNames() const override { return kSkins; }
  // Both start as empty texts, not as nullopt: a device the test has not configured still answers,
  // it just has nothing to give. Only a reset optional stands for a device that cannot be asked.
  std::optional<std::string> kovo1 = std::string(), kovo2 = std::string();
  // Counts the questions for both editions together.
  int asks = 0;
  // Declared last, so it is set up after the texts and destroyed before them.
  Platform::ConnectionToken connection = Install(*this);
};

// "war_of_freedom" differs in case from the code StartWithResults stores, so it must find that
// record, while "Feelings" must make a new one. The two external paths differ only in a blank and
// an underscore and carry different difficulties, so a merge shows in the result.
constexpr const char* kKovo2Text = R"({
  "NoData": false, "TotalScore": 4200, "Coins": 75, "HighGraphics": false, "Vibrate": false, "Skin": "GOLD",
  "arrValues": [
    {"code": "war_of_freedom", "scoreEasy": 10, "starsEasy": 1, "hitRateEasy": 50.5,
     "scoreNormal": 20, "starsNormal": 2, "hitRateNormal": 60, "scoreHard": 30, "starsHard": 3, "hitRateHard": 70,
     "isUnlocked": true},
    {"code": "Feelings", "scoreHard": 900}
  ],
  "arrExternalSongs": [
    {"path": "/music/My Song.mp3", "scoreModeEasy": 5, "starsModeEasy": 1, "hitsModeEasy": 40},
    {"path": "/music/My_Song.mp3", "scoreModeHard": 7, "starsModeHard": 2, "hitsModeHard": 45}
  ]})";

// A test prepares a record, gives the device a text, calls one of the recover methods and then
// checks what Stored() returns. The device is declared after the save fixture and is therefore
// disconnected first.
class LegacyRecovery : public ::testing::Test {
 protected:
  // Saves a baseline with 5 coins and one song with non-zero results, so a test can tell a value
  // that was replaced from one that was kept.
  SaveData& StartWithResults() {
    SaveData& save = f.Start(false);
    SongInfo known("War_Of_Freedom");
    known.score = {1, 2, 3};
    known.stars = {1, 1, 1};
    save.SaveTrackInfo(known);
    save.PlayerValues().coins = 5;
    save.Save();
    return save;
  }
  // Restarts the store before reading, so the tests see what reached storage and not what is only
  // in memory. The result is a copy and stays valid through later restarts.
  PlayerValues Stored() {
    f.Stop();
    return f.Start(false).PlayerValues();
  }

  Kovo::Testing::SaveDataFixture f;
  FakeLegacyDevice device;
};

// One stored song, one new code and two external entries that merge into one give the three
// records expected below.
TEST_F(LegacyRecovery, TheCurrentEditionsTextReplacesValuesAndResultsAndKeepsTheOwnSongs) {
  SaveData& save = StartWithResults();
  device.kovo2 = kKovo2Text;
  save.RecoverLegacyValuesKovo2();

  const PlayerValues v = Stored();
  EXPECT_TRUE(v.legacyValuesRecovered);
  EXPECT_EQ(v.score, 4200);
  EXPECT_EQ(v.coins, 75);
  EXPECT_FALSE(v.effectsEnabled);
  EXPECT_FALSE(v.vibratorEnabled);
  EXPECT_EQ(v.skynSelected, 2) << "\"GOLD\" is the gold skin whatever its letter case";

  ASSERT_EQ(v.songsInfo.size(), 3u);
  // The known record (found ignoring case) is overwritten in place and takes the unlock mark.
  EXPECT_EQ(v.songsInfo[0].code, "War_Of_Freedom");
  EXPECT_EQ(v.songsInfo[0].score, (std::array<int, 3>{10, 20, 30}));
  EXPECT_EQ(v.songsInfo[0].stars, (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(v.songsInfo[0].hitrate, (std::array<float, 3>{50.5f, 60, 70}));
  EXPECT_TRUE(v.songsInfo[0].isUnlocked);
  // Only "scoreHard" given: the other slots of the new record stay 0.
  EXPECT_EQ(v.songsInfo[1].code, "Feelings");
  EXPECT_EQ(v.songsInfo[1].score, (std::array<int, 3>{0, 0, 900}));
  EXPECT_EQ(v.songsInfo[1].stars, (std::array<int, 3>{}));
  // Paths differing only in blanks versus underscores are one song.
  EXPECT_EQ(v.songsInfo[2].code, "/music/My_Song.mp3");
  // The first entry fills the easy slot and the second the hard one; normal, given by neither,
  // stays 0. The merged record has the underscore code, while localSongs keeps both paths as they
  // were given.
  EXPECT_EQ(v.songsInfo[2].score, (std::array<int, 3>{5, 0, 7}));
  EXPECT_EQ(v.songsInfo[2].stars, (std::array<int, 3>{1, 0, 2}));
  EXPECT_EQ(v.localSongs, (std::vector<std::string>{"/music/My Song.mp3", "/music/My_Song.mp3"}));
  EXPECT_TRUE(v.lstLocalSongs.empty()) << "files that are gone do not become local songs";
}

// Both paths enter localSongs, but only the one whose file exists gets an entry in lstLocalSongs.
TEST_F(LegacyRecovery, OwnSongsWhoseFilesAreThereJoinTheLocalList) {
  SaveData& save = f.Start(false);
  const std::string file = Kovo::Testing::Mp3("lame_cbr.mp3");
  device.kovo2 = R"({"arrExternalSongs": [{"path": ")" + file + R"("}, {"path": "/gone.mp3"}]})";
  save.RecoverLegacyValuesKovo2();
  const PlayerValues v = Stored();
  ASSERT_EQ(v.lstLocalSongs.size(), 1u);
  EXPECT_EQ(v.lstLocalSongs[0].path, file);
  EXPECT_EQ(v.localSongs.size(), 2u);
}

// Feeds the same text through the first edition's method. The song results and coins are taken,
// but "isUnlocked" and "arrExternalSongs" are passed over, which leaves two songs instead of
// three.
TEST_F(LegacyRecovery, TheFirstEditionsTextTakesItsMembersOnly) {
  SaveData& save = StartWithResults();
  device.kovo1 = kKovo2Text;
  save.RecoverLegacyValues();
  const PlayerValues v = Stored();
  EXPECT_TRUE(v.legacyValuesRecovered);
  EXPECT_EQ(v.coins, 75);
  ASSERT_EQ(v.songsInfo.size(), 2u);
  EXPECT_FALSE(v.songsInfo[0].isUnlocked) << "the first edition has no unlock marks";
  EXPECT_TRUE(v.localSongs.empty()) << "the first edition has no own songs";
}

// Covers an empty text, the NoData flag, cut-off JSON, an array in place of an object and bytes
// that are not UTF-8. Each one still sets the mark, so the take-over is not tried again at the
// next start.
TEST_F(LegacyRecovery, NoTextOrNoDataOrBrokenTextOnlyMarksTheRecord) {
  for (const char* text : {"", R"({"NoData": true, "Coins": 999})", "{\"Coins\": 999", "[1, 2]", "\xff\xfe"}) {
    SCOPED_TRACE(text);
    LogRecorder log;
    SaveData& save = StartWithResults();
    // The previous pass of the loop stored this mark as true; without clearing it, the take-over
    // would be skipped and the text under test never read.
    save.PlayerValues().legacyValuesRecovered = false;
    device.kovo2 = text;
    save.RecoverLegacyValuesKovo2();
    const PlayerValues v = Stored();
    EXPECT_TRUE(v.legacyValuesRecovered);
    EXPECT_EQ(v.coins, 5);
    ASSERT_EQ(v.songsInfo.size(), 1u);
    EXPECT_EQ(v.songsInfo[0].score, (std::array<int, 3>{1, 2, 3}));
  }
}

TEST_F(LegacyRecovery, ValuesThatCannotBeTakenAreLeftOutAndTheRestIsTaken) {
  SaveData& save = StartWithResults();
  LogRecorder log;
  device.kovo2 = R"({"Coins": -4, "TotalScore": 1.5, "HighGraphics": "yes", "Vibrate": false, "Skin": "neon",
    "arrValues": [{"scoreHard": 9}, 7, {"code": "", "scoreHard": 9},
                  {"code": "Feelings", "starsHard": 4, "hitRateHard": 250, "scoreEasy": 3000000000, "scoreNormal": 8}],
    "arrExternalSongs": {"path": "/x.mp3"}})";
  save.RecoverLegacyValuesKovo2();
  const PlayerValues v = Stored();
  EXPECT_EQ(v.coins, 5);
  EXPECT_EQ(v.score, 0);
  EXPECT_TRUE(v.effectsEnabled);
  EXPECT_FALSE(v.vibratorEnabled);
  EXPECT_EQ(v.skynSelected, Kovo::Testing::TestTuning().skinDefault) << "an unknown skin keeps the skin";
  // Of the four entries only the last has a usable code, so just "Feelings" joins the known song.
  ASSERT_EQ(v.songsInfo.size(), 2u);
  EXPECT_EQ(v.songsInfo[1].code, "Feelings");
  // 3000000000 is above the 32-bit maximum of 2147483647, so the easy slot stays 0 while the 8
  // beside it is taken: a bad value costs its own slot, not the whole song.
  EXPECT_EQ(v.songsInfo[1].score, (std::array<int, 3>{0, 8, 0}));
  EXPECT_EQ(v.songsInfo[1].stars, (std::array<int, 3>{}));
  EXPECT_EQ(v.songsInfo[1].hitrate, (std::array<float, 3>{}));
  EXPECT_TRUE(v.localSongs.empty());
  // Each refused value is logged with its path. The index counts refused entries too, which is why
  // "Feelings" is arrValues[3].
  for (const char* member : {"\"Coins\"", "\"TotalScore\"", "\"HighGraphics\"", "\"arrValues[0].code\"", "\"arrValues[1]\"",
                             "\"arrValues[2].code\"", "\"arrValues[3].starsHard\"", "\"arrValues[3].hitRateHard\"",
                             "\"arrValues[3].scoreEasy\"", "\"arrExternalSongs\""})
    EXPECT_TRUE(log.Contains(member)) << member;
  EXPECT_TRUE(log.Contains("skin \"neon\""));
}

TEST_F(LegacyRecovery, ASecondStartTakesNothingAgain) {
  SaveData& save = f.Start(false);
  device.kovo2 = kKovo2Text;
  save.RecoverLegacyValuesKovo2();
  f.Stop();
  SaveData& again = f.Start(false);
  again.PlayerValues().coins = 3;
  // The first take-over has already asked the device; counting from 0 shows whether the second
  // start asks again.
  device.asks = 0;
  again.RecoverLegacyValuesKovo2();
  again.RecoverLegacyValues();
  EXPECT_EQ(device.asks, 0);
  EXPECT_EQ(Stored().coins, 75) << "the change of coins was never saved, and nothing else was taken";
}

// Tries two ways of getting no answer: a device that returns nullopt, then no connected device at
// all. Neither may set the mark, or the older data would never be taken over.
TEST_F(LegacyRecovery, ADeviceThatCannotBeAskedLeavesTheTakeOverForALaterStart) {
  SaveData& save = f.Start(false);
  device.kovo2.reset();
  save.RecoverLegacyValuesKovo2();
  EXPECT_FALSE(Stored().legacyValuesRecovered);
  device.connection.Reset();
  SaveData& again = f.Start(false);
  again.RecoverLegacyValuesKovo2();
  EXPECT_FALSE(Stored().legacyValuesRecovered);
}

// An absent member stays an unset optional, which differs from a stored 0 or false and lets the
// caller keep its own value.
TEST(LegacyValuesText, MembersAbsentStayUnsetAndNullArraysAreEmpty) {
  const auto v = LegacyValues::FromJsonText(R"({"arrValues": null, "Skin": "gold"})", LegacyEdition::Kovo2);
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->coins);
  EXPECT_FALSE(v->noData);
  EXPECT_EQ(v->skin, "gold");
  EXPECT_TRUE(v->songs.empty());
  std::string error;
  // At this level an empty text is an error with a reason, although the take-over itself treats it
  // as done.
  EXPECT_FALSE(LegacyValues::FromJsonText("", LegacyEdition::Kovo2, nullptr, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
