/*
 * Checks the tuning type from its built-in defaults through parsing and writing JSON to loading a
 * file. Parse starts from the defaults, replaces the fields named in the text and throws
 * GameConfigError for a value it cannot use, while unknown keys become notes. Load wraps this for
 * the game: it turns a failure into one logged error and the built-in tuning, and notes into
 * warnings. The last test holds the file shipped in the source tree to the same parser and to
 * ranges the game can play with.
 */
#include "engine/config/game_config.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/file_util.h"
#include "tuning_sandbox.h"

namespace Kovo::Engine::Config {
namespace {

using GameConfigTest = TuningSandbox;

// Points into the source tree, not into the sandbox's content folder that WriteTuning fills.
std::string ShippedFile() { return std::string(KOVO_SOURCE_DIR) + "/content/config/GameConfig.json"; }

// Pins the defaults by number. Missing keys and unreadable files fall back on them, and other
// tests compute their expected scores from them, so changing one here affects more than this test.
TEST_F(GameConfigTest, NewTuningHasTheDocumentedDefaults) {
  GameConfig c;
  EXPECT_FLOAT_EQ(c.musicGameVolume, 0.8f);
  EXPECT_FLOAT_EQ(c.SecondsInTheFutureToSpawnNotes, 5);
  EXPECT_FLOAT_EQ(c.SecondsToDestroynote, 2);
  EXPECT_FLOAT_EQ(c.SecondsToStartPlay, 3);
  EXPECT_FLOAT_EQ(c.LineLargeWidth, 3);
  EXPECT_EQ(c.ScoresNormalNote, (std::vector<int>{100, 25, 8}));
  EXPECT_EQ(c.ScoreLargeNote, 200);
  EXPECT_EQ(c.ScoreConnectedNote, 500);
  EXPECT_EQ(c.ScorePerSecond, 100);
  EXPECT_EQ(c.ComboHitDistanceValue, (std::vector<float>{0.45f, 0.55f, 0.6f}));
  EXPECT_EQ(c.SpecialModeScoreToMultiplyPerHit, 2);
  EXPECT_EQ(c.ScoreToEarnOneCoin, 10000);
  EXPECT_EQ(c.HitRateToEarnStars, (std::vector<int>{70, 90}));
  EXPECT_EQ(c.CoinsToBuyContinue, 10);
  EXPECT_EQ(c.CoinsEarneadPerVideoWatched, 10);
  EXPECT_EQ(c.VibrateMsOnNoteHit, 100);
  EXPECT_EQ(c.VibrateAmplitudeOnNoteHit, 10);
  EXPECT_FLOAT_EQ(c.SpecialModeDuration, 10);
  EXPECT_FLOAT_EQ(c.PercentOfHitsToReachSpecialMode, 1);
  EXPECT_FLOAT_EQ(c.speedDefault, 0.5f);
  EXPECT_EQ(c.difficultyDefault, 1);
}

TEST_F(GameConfigTest, FileKeysReplaceTheirFieldsAndUnknownKeysAreReported) {
  std::vector<std::string> notes;
  // Carries one or more keys of each shape: whole numbers, fractions, lists, a curve, a colour and
  // text. The last key has an extra "s" and must not reach ScoreLargeNote.
  GameConfig c = GameConfig::Parse(R"({"ScoreLargeNote": 250, "musicGameVolume": 0.5,
      "ScoresNormalNote": [90, 30, 5], "CurveSpeed": [{"time": 0, "value": 4}, {"time": 2, "value": 20}],
      "colorParticleRed": "#FF0000", "VibrateMsOnNoteHit": 5000000000, "fretTemplate": "Frets/Wide",
      "ScoreLargeNotes": 1})",
                                   &notes);
  // Starts from the defaults and changes just the fields named in the text, so the comparison of
  // whole objects also catches a key that altered some other field.
  GameConfig expected;
  expected.ScoreLargeNote = 250;
  expected.musicGameVolume = 0.5f;
  expected.ScoresNormalNote = {90, 30, 5};
  expected.CurveSpeed = Curve({{0, 4}, {2, 20}});
  expected.colorParticleRed = Platform::Color(1, 0, 0, 1);
  // Five thousand million does not fit in 32 bits, so the value must stay 64 bits wide from the
  // text to the field.
  expected.VibrateMsOnNoteHit = 5000000000LL;
  expected.fretTemplate = "Frets/Wide";
  EXPECT_EQ(c, expected);
  // A misspelt key does not fail the parse; the note is what tells the author of the file about
  // it.
  EXPECT_EQ(notes, (std::vector<std::string>{"unknown key \"ScoreLargeNotes\" ignored"}));
}

TEST_F(GameConfigTest, FileFormRoundTrips) {
  GameConfig tuned;
  tuned.NoteMissManiaLoss = 7;
  tuned.ComboHitDistanceValue = {0.1f, 0.2f, 0.3f};
  // An alpha below 1, so the written colour has to carry its fourth part as well.
  tuned.ButtonDisableColor = Platform::Color(0.2f, 0.4f, 0.6f, 0.8f);
  for (const GameConfig& c : {GameConfig(), tuned}) {
    std::vector<std::string> notes;
    // The result must equal the start exactly, so floats have to be written with enough digits to
    // come back as the same value.
    EXPECT_EQ(GameConfig::Parse(c.ToJson(), &notes), c);
    EXPECT_TRUE(notes.empty());
  }
  // Floats are written in their short form. Widened to double, 0.8f would print as
  // 0.800000011920929; the comma in the searched text shows that the number ends after the 8.
  EXPECT_NE(GameConfig().ToJson().find("\"musicGameVolume\": 0.8,"), std::string::npos);
}

TEST_F(GameConfigTest, UnusableTuningIsRefusedNamingTheKey) {
  // Each pair is a text to refuse and a part of the message expected for it. 3000000000 is a whole
  // number but above the int limit of 2147483647, so it is reported as out of range, not as a
  // wrong type. An element of a list is named with its index, as in ScoresNormalNote[1].
  const std::pair<const char*, const char*> cases[] = {
      {"{", "not valid JSON"},
      {"[1]", "must be a JSON object"},
      {R"({"ScoreLargeNote": "200"})", "\"ScoreLargeNote\" must be an integer"},
      {R"({"ScoreLargeNote": 2.5})", "\"ScoreLargeNote\" must be an integer"},
      {R"({"ScoreLargeNote": 3000000000})", "\"ScoreLargeNote\" is out of range"},
      {R"({"musicGameVolume": true})", "\"musicGameVolume\" must be a number"},
      {R"({"musicGameVolume": 1.5})", "\"musicGameVolume\" must be within 0..1"},
      {R"({"ScoresNormalNote": [100, 25]})", "\"ScoresNormalNote\" must hold 3 scores"},
      {R"({"ScoresNormalNote": [100, "x", 8]})", "\"ScoresNormalNote[1]\" must be an integer"},
      {R"({"ComboHitDistanceValue": [0.6, 0.5, 0.7]})", "increasing order"},
      {R"({"HitRateToEarnStars": [90, 70]})", "\"HitRateToEarnStars\""},
      {R"({"CurveSpeed": []})", "\"CurveSpeed\" needs at least one key"},
      {R"({"CurveSpeed": [{"time": 0, "value": 0}]})", "must be above 0"},
      {R"({"CurveSpeed": [{"time": 1, "value": 5}, {"time": 0, "value": 6}]})", "does not come after"},
      {R"({"CurveSpeed": [{"time": 0}]})", "\"CurveSpeed[0]\" must be an object"},
      {R"({"colorParticleBlue": "blue"})", "\"colorParticleBlue\" must be a colour"},
      {R"({"PercentOfHitsToReachSpecialMode": 2})", "within 0..1"},
      {R"({"ScoreToEarnOneCoin": 0})", "\"ScoreToEarnOneCoin\" must be above 0"},
      {R"({"skinDefault": 4})", "\"skinDefault\""},
      {R"({"noteLargeTemplate": null})", "\"noteLargeTemplate\" must be a string"},
  };
  for (auto [text, part] : cases) {
    SCOPED_TRACE(text);
    try {
      GameConfig::Parse(text);
      // Records a failure without leaving the loop, so the remaining cases still run. An exception
      // of another type is not caught below and ends the whole test as a failure.
      ADD_FAILURE() << "accepted";
    } catch (const GameConfigError& error) {
      EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
    }
  }
}

TEST_F(GameConfigTest, MissingOrBadFileLogsTheReasonAndKeepsTheBuiltInTuning) {
  // No file has been written yet. The same path is used again below, once WriteTuning has filled
  // it.
  const std::string missing = (contentDir / "config" / "GameConfig.json").string();
  EXPECT_EQ(GameConfig::ContentFilePath(), missing);
  EXPECT_EQ(GameConfig::Load(missing), GameConfig());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Tuning file " + missing + " cannot be read; using the built-in tuning");

  WriteTuning(R"({"ScoreLargeNote": 999, "ScoresNormalNote": [1]})");  // half-good: none of it applies
  EXPECT_EQ(GameConfig::Load(missing), GameConfig());
  // The list keeps the messages of earlier loads, so the count rises by one with each refused
  // file.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], "Tuning file " + missing +
                           ": \"ScoresNormalNote\" must hold 3 scores (perfect, good, bad); using the built-in tuning");

  WriteTuning(R"({"ScoreLargeNote": 999, "Bogus": 1})");
  // An unknown key costs a warning and nothing more: the 999 beside it applies, unlike in the
  // refused file above.
  EXPECT_EQ(GameConfig::Load(missing).ScoreLargeNote, 999);
  EXPECT_EQ(warnings, (std::vector<std::string>{"Tuning file " + missing + ": unknown key \"Bogus\" ignored"}));
}

TEST_F(GameConfigTest, ShippedTuningSetsEveryKeyAndPlaysWithinSaneRanges) {
  // value() throws when the file cannot be read, which fails the test here rather than with a
  // confusing parse error.
  std::string text = Platform::ReadFile(ShippedFile()).value();
  std::vector<std::string> notes;
  GameConfig shipped = GameConfig::Parse(text, &notes);
  EXPECT_TRUE(notes.empty());
  // Every field is authored in the file, in field order.
  std::vector<std::string> fileKeys, allKeys;
  // ordered_json keeps the keys as written; the plain json type sorts them by name and would hide
  // a difference in order.
  const auto fileDocument = nlohmann::ordered_json::parse(text);
  // The full list comes from ToJson, so a field added there fails this test until the shipped file
  // has it at the same place.
  const auto fullDocument = nlohmann::ordered_json::parse(GameConfig().ToJson());
  for (const auto& item : fileDocument.items()) fileKeys.push_back(item.key());
  for (const auto& item : fullDocument.items()) allKeys.push_back(item.key());
  EXPECT_EQ(fileKeys, allKeys);

  // The slider spans 0..1; speeds rise with it and the new player's setting sits inside.
  const Curve& speed = shipped.CurveSpeed;
  EXPECT_FLOAT_EQ(speed.StartTime(), 0);
  EXPECT_FLOAT_EQ(speed.EndTime(), 1);
  // Compares neighbours 0.05 apart. The strict comparison refuses a step where the speed stays
  // level, not just one where it falls.
  for (float s = 0; s < 1; s += 0.05f) EXPECT_LT(speed.Evaluate(s), speed.Evaluate(s + 0.05f));
  // Evaluate is flat outside the keys, so a default beyond either end would play at the end's
  // speed without any error.
  EXPECT_GE(shipped.speedDefault, speed.StartTime());
  EXPECT_LE(shipped.speedDefault, speed.EndTime());
  EXPECT_GT(shipped.NoteMissManiaLoss, 0);
  EXPECT_GT(shipped.NoteHitManiaIncrement, 0);
  // The late window added by the pulse stays well inside the bad timing class.
  EXPECT_LT(shipped.TimeToScaleNoteUpInButtonEffect + shipped.TimeToScaleNoteDownInButtonEffect,
            shipped.ComboHitDistanceValue[2]);
}

}  // namespace
}  // namespace Kovo::Engine::Config
