// Whole songs played in a headless game scene with the real engine, spawner, views, judge and buttons.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/gameplay/autoplay_driver.h"
#include "engine/gameplay/game_input_checker.h"
#include "engine/gameplay/notes_spawner.h"
#include "tests/engine/gameplay_fixture.h"

namespace Kovo::Testing {
namespace {

using EndGameStates = GameEngine::EndGameStates;

// Frames of holding a note touched at `from` until `until`: every frame whose clock lies in [from, until),
// the clock summing the frames' durations as the music player does.
int HoldFrames(float from, float until, float songSeconds) {
  const float dt = static_cast<float>(GameplaySandbox::kFrame);
  int frames = 0;
  for (float clock = dt; clock < songSeconds; clock += dt)
    if (clock >= from && clock < until) ++frames;
  return frames;
}

// Taps on the three strings, star notes that start special mode, holds, a chain across the strings inside
// special mode and a chain along one string after it.
const std::vector<ChartNote> kSong = {
    {1, 0, 1.0f},
    {2, 1, 1.5f},
    {3, 2, 2.0f},
    {4, 1, 3.0f, "Star"},
    {5, 0, 3.5f, "Star"},
    {6, 2, 5.0f},                      // special mode from here (the third star at 4.0 s) ...
    {7, 0, 6.0f, "Large", 1.0f},
    {8, 0, 8.0f, "Connected", 0, 9},   // ... a chain across the strings ...
    {9, 1, 8.5f, "Node", 0, 10},
    {10, 2, 9.0f, "Node"},             // ... until 14.0 s
    {11, 1, 15.0f},
    {12, 2, 16.0f, "Large", 1.5f},
    {13, 1, 19.0f, "Normal", 0, 14},   // a chain along string 1, typed as taps
    {14, 1, 19.5f, "Normal", 0, 15},
    {15, 1, 20.0f},
    {16, 0, 22.0f},
    {17, 2, 4.0f, "Star"},
};
constexpr float kSongSeconds = 30;

class WholeSongTest : public GameplaySandbox {};

TEST_F(WholeSongTest, AutoplayWinsWithEveryNotePerfectAndTheExpectedScore) {
  Setup(kSong, kSongSeconds);
  GameplayStageOptions options;
  options.autoplay = true;
  Build(options);

  std::vector<std::string> ends;
  std::vector<int> progress;
  int specialStarts = 0, specialEnds = 0, lastStar = 0, shownCombos = 0, misses = 0, releasedByTime = 0;
  int maxScoreSeen = 0;
  auto& engine = *stage.engine;
  Platform::SubscriptionBag bag;
  bag += engine.OnGameEnd.Subscribe([&](EndGameStates s) { ends.push_back(std::to_string(static_cast<int>(s))); });
  bag += engine.OnProgressChange.Subscribe([&](int p) { progress.push_back(p); });
  bag += engine.OnNoteMiss.Subscribe([&] { ++misses; });
  bag += engine.OnShowCombo.Subscribe([&](int, int) { ++shownCombos; });
  bag += engine.OnScoreChange.Subscribe([&](int s) { maxScoreSeen = std::max(maxScoreSeen, s); });
  bag += engine.specialModeController().OnSpecialModeActivated.Subscribe([&] { ++specialStarts; });
  bag += engine.specialModeController().OnSpecialModeEnd.Subscribe([&] { ++specialEnds; });
  bag += engine.specialModeController().OnLastStarNoteTimeReached.Subscribe([&] { ++lastStar; });
  bag += stage.inputChecker->OnLargeReleased.Subscribe([&](const auto&) { ++releasedByTime; });

  StartPlaying();
  ASSERT_TRUE(RunUntil([&] { return engine.ActualState() == GameEngine::GameState::WON; }, 60 * 40));

  EXPECT_EQ(ends, std::vector<std::string>{"0"});  // WIN, once
  EXPECT_EQ(misses, 0);
  EXPECT_EQ(progress.back(), 100);
  EXPECT_EQ(specialStarts, 1);
  EXPECT_EQ(specialEnds, 1);
  EXPECT_EQ(lastStar, 1);
  EXPECT_EQ(shownCombos, 17 - 2);  // every hit from the third on
  // Holds released by time: the two large notes and the first two notes of the chain along one string.
  EXPECT_EQ(releasedByTime, 4);
  EXPECT_EQ(engine.Mania(), 100);

  const int expected = 300                                          // three taps
                       + 200 + (400 + 16 * HoldFrames(6.0f, 7.0f, kSongSeconds)) + 3 * 1000  // special mode
                       + 100 + 200 + 8 * HoldFrames(16.0f, 17.5f, kSongSeconds)          // tap and hold after it
                       + 100 + 8 * HoldFrames(19.0f, 19.5f, kSongSeconds)                // the chain on string 1
                       + 100 + 8 * HoldFrames(19.5f, 20.0f, kSongSeconds) + 100 + 100;
  EXPECT_EQ(engine.Score(), expected);
  EXPECT_EQ(maxScoreSeen, expected);
  EXPECT_EQ(session->songWinScore, expected);
  EXPECT_EQ(session->songWinCoins, expected / 10000);
  EXPECT_EQ(session->Hitrate, 100);
  EXPECT_EQ(session->songWinStars, 3);
  EXPECT_EQ(session->MaxCombo, 17);
  EXPECT_EQ(session->ComboStats, (std::array<int, 4>{17, 0, 0, 0}));
  EXPECT_EQ(stage.autoplay->Presses(), 13);  // six taps, three stars, two holds and the first notes of the chains
  EXPECT_EQ(stage.autoplay->Slides(), 4);    // the chains' later notes
  EXPECT_FALSE(stage.musicPlayer->IsPlaying());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace Kovo::Testing
