// The player's latency offset: where it moves the judgement and the drawn fretboard, and how the preference
// is kept.
#include "engine/gameplay/latency_offset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include "engine/gameplay/game_input_checker.h"
#include "engine/gameplay/game_ui_input.h"
#include "engine/gameplay/note_base_script.h"
#include "tests/engine/gameplay_fixture.h"

namespace Kovo::Testing {
namespace {

class LatencyOffsetTest : public GameplaySandbox {
 protected:
  void SetUp() override {
    GameplaySandbox::SetUp();
    // Timing classes narrow enough that 40 ms tell a perfect hit from a good one.
    tuning.ComboHitDistanceValue = {0.02f, 0.06f, 0.6f};
  }
  // Plays one note on lane 1 at 4 s with the offset stored as the player's.
  void PlayWithOffset(int offsetMs) {
    LatencyOffset::SetMs(offsetMs);
    Setup({{1, 1, 4.0f}}, 30);
    Build();
    bag += stage.engine->OnNoteMiss.Subscribe([this] { ++misses; });
    StartPlaying();
    RunToClock(2.0f);
  }
  // The hit types counted so far (perfect, good, bad).
  std::vector<int> HitTypes() const { return stage.engine->comboCountContainer()->GetNoteHits(); }

  int misses = 0;
  Platform::SubscriptionBag bag;
};

TEST_F(LatencyOffsetTest, APressAsLateAsTheOffsetIsOnTimeAndTheWindowsMoveWithIt) {
  struct Case {
    const char* name;
    int offsetMs;
    float pressLate;  // seconds after the note's time (or after the window's late edge), on the music's clock
    bool pastLateEdge;
    std::vector<int> hitTypes;
    bool missed;
  };
  const Case cases[] = {
      {"40 ms late with an offset of +40 ms: perfect", 40, 0.04f, false, {1, 0, 0}, false},
      {"40 ms late without an offset: only good", 0, 0.04f, false, {0, 1, 0}, false},
      {"on the music's moment with +40 ms: 40 ms early, only good", 40, 0.0f, false, {0, 1, 0}, false},
      {"40 ms early with an offset of -40 ms: perfect", -40, -0.04f, false, {1, 0, 0}, false},
      {"past the late edge by 20 ms, +40 ms: still inside", 40, 0.02f, true, {0, 0, 1}, false},
      {"past the late edge by 20 ms, no offset: a miss", 0, 0.02f, true, {0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    misses = 0;
    PlayWithOffset(c.offsetMs);
    EXPECT_FLOAT_EQ(stage.engine->LatencyOffsetSeconds(), static_cast<float>(c.offsetMs) / 1000);
    const float late = c.pastLateEdge ? stage.inputChecker->BackOffsetTime() + c.pressLate : c.pressLate;
    stage.musicPlayer->SetTime(4.0f + late);
    stage.uiInput->ButtonPressDown(1);
    EXPECT_EQ(HitTypes(), c.hitTypes);
    EXPECT_EQ(misses, c.missed ? 1 : 0);
  }
}

TEST_F(LatencyOffsetTest, AnUnplayedNoteIsMissedTheOffsetLaterAndTheFretboardIsDrawnAtTheSameClock) {
  for (const int offsetMs : {0, 100}) {
    SCOPED_TRACE(offsetMs);
    TearDown();
    SetUp();
    misses = 0;
    PlayWithOffset(offsetMs);
    const float threshold = 4.0f + stage.inputChecker->MissOffsetTime();
    // 50 ms past the threshold on the music's clock: missed only without the offset.
    stage.musicPlayer->SetTime(threshold + 0.05f);
    world->RunFrame(0);
    EXPECT_EQ(misses, offsetMs == 0 ? 1 : 0);
    const float drawnAt = stage.engine->ConvertTimeToY(stage.musicPlayer->time() - static_cast<float>(offsetMs) / 1000);
    EXPECT_NEAR(stage.engine->camToMove->transform().localPosition.y, drawnAt, 1e-4f);
    // Another 100 ms: missed either way, and only once.
    stage.musicPlayer->SetTime(threshold + 0.15f);
    world->RunFrame(0);
    world->RunFrame(0);
    EXPECT_EQ(misses, 1);
  }
}

TEST_F(LatencyOffsetTest, TheAutoplayDriverPlaysOnTheJudgementsClockWhateverTheOffset) {
  for (const int offsetMs : {-150, 0, 150}) {
    SCOPED_TRACE(offsetMs);
    TearDown();
    SetUp();
    LatencyOffset::SetMs(offsetMs);
    Setup({{1, 0, 2.0f}, {2, 1, 2.5f}, {3, 2, 3.0f}, {4, 0, 3.5f}}, 6);
    GameplayStageOptions options;
    options.autoplay = true;
    Build(options);
    StartPlaying();
    RunToClock(5.0f);
    EXPECT_EQ(stage.engine->NotesMisses(), 0);
    EXPECT_EQ(HitTypes(), (std::vector<int>{4, 0, 0})) << "every note perfect";
  }
}

TEST_F(LatencyOffsetTest, ThePreferenceSurvivesARestartAndDamagedValuesAreClamped) {
  EXPECT_EQ(LatencyOffset::GetMs(), 0);  // nothing stored
  EXPECT_EQ(LatencyOffset::SetMs(40), 40);
  Platform::Prefs::Reload();  // the next run reads the file
  EXPECT_EQ(LatencyOffset::GetMs(), 40);

  struct Case {
    const char* name;
    std::string stored;  // the key's entry in the preferences file
    int expected;
  };
  const Case cases[] = {
      {"whole milliseconds", R"({"int": -75})", -75},
      {"a fraction, rounded", R"({"float": 12.6})", 13},
      {"far too late", R"({"float": 1e30})", 200},
      {"far too early", R"({"int": -2000000000})", -200},
      {"text", R"({"string": "forty"})", 0},
      {"not a number in the file (null)", R"({"float": null})", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dataDir / Platform::Prefs::kFileName, std::ios::trunc)
        << "{\"" << LatencyOffset::kPreferenceKey << "\": " << c.stored << "}";
    Platform::Prefs::Reload();
    EXPECT_EQ(LatencyOffset::GetMs(), c.expected);
  }
  // Values set in code are clamped the same way before they are stored.
  Platform::Prefs::SetFloat(LatencyOffset::kPreferenceKey, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(LatencyOffset::GetMs(), 0);
  EXPECT_EQ(LatencyOffset::SetMs(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(LatencyOffset::SetMs(1e9), 200);
  Platform::Prefs::Reload();
  EXPECT_EQ(LatencyOffset::GetMs(), 200);
  EXPECT_FLOAT_EQ(LatencyOffset::GetSeconds(), 0.2f);
}

}  // namespace
}  // namespace Kovo::Testing
