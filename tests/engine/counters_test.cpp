// The combo and score counters and special mode, against the tuning in force.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/gameplay/combo_count_container.h"
#include "engine/config/configurator.h"
#include "engine/gameplay/score_count_container.h"
#include "songs_data/chart_loader.h"
#include "songs_data/track_info.h"
#include "engine/gameplay/special_mode_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "tests/engine/gameplay_fixture.h"

namespace Kovo {
namespace {

using Engine::Config::Configurator;
using Engine::Config::GameConfig;
using Engine::SongsData::Difficulties;
using Engine::SongsData::NoteType;

// A world with a live configurator holding `config`.
class TuningWorld {
 public:
  // The world member exists before this body runs, so the object has a world to be created in. The
  // tuning is filed under the running edition's own name, because the configurator picks its entry
  // by that name.
  explicit TuningWorld(const GameConfig& config = GameConfig()) {
    std::vector<Configurator::GameConfigInit> init = {
        {Configurator::EditionName(), std::make_shared<GameConfig>(config)}};
    Platform::GameObject::Create("Configurator").AddComponent<Configurator>(std::move(init));
  }
  // Advances the world by one frame, 1/60 s unless told otherwise. The special mode measures its
  // duration in this frame time, not in the song time given to Update.
  void Frame(double seconds = 1.0 / 60) { world.RunFrame(seconds); }
  Platform::World world;
};

TEST(ComboCountContainer, TimingErrorsFallIntoTheFirstBoundTheyDoNotExceed) {
  // Declared before the counter, so the configurator is live for as long as the counter exists.
  TuningWorld tuning;
  struct Case {
    float distance;
    int hitType;
  };
  // The default bounds are 0.45, 0.55 and 0.6. A distance equal to a bound still belongs to it:
  // 0.45 gives 0 and 0.4501 gives 1. Beyond the last bound the class stays 2, as for 3.0.
  const Case cases[] = {{0.0f, 0}, {0.45f, 0}, {0.4501f, 1}, {0.5f, 1}, {0.55f, 1}, {0.56f, 2}, {0.6f, 2}, {3.0f, 2}};
  ComboCountContainer combo;
  for (const Case& c : cases) EXPECT_EQ(combo.Add(c.distance), c.hitType) << c.distance;
  // Tallies by class: 0 and 0.45 make 2; 0.4501, 0.5 and 0.55 make 3; 0.56, 0.6 and 3.0 make 3.
  EXPECT_EQ(combo.GetNoteHits(), (std::vector<int>{2, 3, 3}));
  // Every hit, even a bad one beyond the last bound, advances the combo.
  EXPECT_EQ(combo.GetCurrentCombo(), 8);
  EXPECT_EQ(combo.GetBestCombo(), 8);
}

TEST(ComboCountContainer, AMissRestartsTheComboAndResetClearsEverything) {
  TuningWorld tuning;
  ComboCountContainer combo;
  for (int i = 0; i < 5; ++i) combo.Add(0.1f);
  // Ends the run of 5 without touching the best combo. The two hits after it count up from 0 to 2,
  // too few to replace the 5.
  combo.ResetCurrentCombo();
  combo.Add(0.5f);
  combo.Add(0.5f);
  EXPECT_EQ(combo.GetCurrentCombo(), 2);
  EXPECT_EQ(combo.GetBestCombo(), 5);
  combo.Reset();
  EXPECT_EQ(combo.GetCurrentCombo(), 0);
  EXPECT_EQ(combo.GetBestCombo(), 0);
  EXPECT_EQ(combo.GetNoteHits(), (std::vector<int>{0, 0, 0}));
}

TEST(ScoreCountContainer, TouchedNotesScoreByTheirViewTypeAndSpecialModeDoubles) {
  TuningWorld tuning;
  struct Case {
    int hitType;
    NoteType type;
    int score;
  };
  // For normal notes the hit type picks 100, 25 or 8. A large note keeps its full 200 even with
  // hit type 2, and the connected and node cases both give 500. Star, pick and yellow notes add
  // nothing, so doubling leaves them at 0.
  const Case cases[] = {{0, NoteType::Normal, 100},   {1, NoteType::Normal, 25},   {2, NoteType::Normal, 8},
                        {2, NoteType::Large, 200},    {0, NoteType::Connected, 500}, {1, NoteType::Node, 500},
                        {0, NoteType::Star, 0},       {0, NoteType::Pick, 0},      {0, NoteType::Yellow, 0}};
  for (const Case& c : cases) {
    for (bool special : {false, true}) {
      // Add returns the running total, so each case needs a fresh counter to show its own points.
      ScoreCountContainer score;
      EXPECT_EQ(score.Add(c.hitType, special, c.type), c.score * (special ? 2 : 1))
          << static_cast<int>(c.type) << " hit type " << c.hitType << (special ? " in special mode" : "");
    }
  }
}

TEST(ScoreCountContainer, HoldFramesScoreTheChainScoreTimesTheFrameCutPerFrame) {
  TuningWorld tuning;
  ScoreCountContainer score;
  // This overload takes the frame's length in seconds: 500 / 60 = 8.33. Because each frame is cut
  // to a whole number, sixty such frames give 480, not 500.
  EXPECT_EQ(score.Add(0, 1.0f / 60, false), 8);  // 8.33 cut to 8
  // The total so far: 8 + 2 * 8 = 24.
  EXPECT_EQ(score.Add(0, 1.0f / 60, true), 24);  // doubled after the cut
  // 500 / 30 = 16.67 is cut to 16, and 24 + 16 = 40. The zero-length frame after it leaves the
  // total alone, even in special mode.
  EXPECT_EQ(score.Add(0, 1.0f / 30, false), 40);
  EXPECT_EQ(score.Add(0, 0.0f, true), 40);
  score.Reset();
  EXPECT_EQ(score.GetScore(), 0);
}

// Builds the chart as JSON and loads it through the real loader. The tests dereference the
// returned pointer inside the Init call, so they keep no chart alive once Init returns.
std::shared_ptr<Engine::SongsData::TrackInfo> Chart(const std::vector<Testing::ChartNote>& notes) {
  return Engine::SongsData::ChartLoader::Load(Testing::ChartJson(notes));
}

// Counts the special-mode controller's events.
struct SpecialModeLog {
  // The handlers capture this, so a log must stay where it was built. The tests create it before
  // Init, so events raised by Init would be recorded too.
  explicit SpecialModeLog(SpecialModeController& c) {
    bag += c.OnSpecialModeActivated.Subscribe([this] { ++activated; });
    bag += c.OnSpecialModeEnd.Subscribe([this] { ++ended; });
    bag += c.OnLastStarNoteTimeReached.Subscribe([this] { ++lastStar; });
    bag += c.OnValueChange.Subscribe([this](float v) { values.push_back(v); });
  }
  int activated = 0, ended = 0, lastStar = 0;
  std::vector<float> values;
  // Declared last, so it is destroyed before the counters and the list that the handlers write to.
  Platform::SubscriptionBag bag;
};

TEST(SpecialModeController, EveryStarNoteMustBeHitThenTheModeRunsForItsDuration) {
  TuningWorld tuning;
  SpecialModeController special;
  SpecialModeLog log(special);
  // The star notes are at 1, 7.5 and 4 s, out of order: the last star time is the latest one, not
  // the last listed. The normal note at 9 s does not count.
  special.Init(*Chart({{1, 0, 1, "Star"}, {2, 1, 7.5f, "Star"}, {3, 2, 4, "Star"}, {4, 0, 9, "Normal"}}),
               Difficulties::Medium);
  EXPECT_EQ(special.CantStarNotes(), 3);
  EXPECT_FLOAT_EQ(special.TimeLastStarNote(), 7.5f);
  special.NoteStarHitted();
  special.NoteStarHitted();
  EXPECT_FALSE(special.InSpecialMode());
  EXPECT_FLOAT_EQ(special.Progress(), 2.0f / 3);
  special.NoteStarHitted();
  EXPECT_TRUE(special.InSpecialMode());
  EXPECT_EQ(log.activated, 1);
  // The exact list also shows that Init reported no value of its own: one report per hit, thirds
  // of the charge.
  EXPECT_EQ(log.values, (std::vector<float>{1.0f / 3, 2.0f / 3, 1.0f}));

  // A star note during the mode does not extend it; the mode counts frame time, 10 s of it.
  tuning.Frame();
  // The argument is the song time. 7.0 lies before the last star note at 7.5, so no event yet;
  // reaching exactly 7.5 is enough to raise it.
  special.Update(7.0f);
  special.NoteStarHitted();
  EXPECT_EQ(special.CantStarNotesHitted(), 3);
  EXPECT_EQ(log.lastStar, 0);
  special.Update(7.5f);
  EXPECT_EQ(log.lastStar, 1);
  int frames = 1;
  // The limit of 1000 keeps the test from hanging if the mode fails to end.
  while (special.InSpecialMode() && frames < 1000) {
    tuning.Frame();
    special.Update(8.0f);
    ++frames;
  }
  // 10 s at 1/60 s a frame is 600 frames, one of them run before the loop. The slack of one allows
  // for rounding in the summed time.
  EXPECT_NEAR(frames, 600, 1);
  EXPECT_EQ(log.ended, 1);
  // Hundreds of updates at 8.0 s, past the last star note, have not raised the event again.
  EXPECT_EQ(log.lastStar, 1);
  EXPECT_TRUE(special.Done());
}

TEST(SpecialModeController, AChartWithoutStarNotesNeedsNoneAndItsLastStarTimeIsZero) {
  TuningWorld tuning;
  SpecialModeController special;
  SpecialModeLog log(special);
  special.Init(*Chart({{1, 0, 2}, {2, 1, 3}}), Difficulties::Medium);
  EXPECT_EQ(special.CantStarNotes(), 0);
  tuning.Frame();
  // With the last star time at 0, any positive song time is already past it, so the event comes at
  // once. Needing zero star notes does not start the mode by itself.
  special.Update(0.016f);  // the first playing frame
  EXPECT_EQ(log.lastStar, 1);
  EXPECT_FALSE(special.InSpecialMode());
  special.Reset();
  // The single 0 comes from Reset; neither Init nor Update reported a charge.
  EXPECT_EQ(log.values, (std::vector<float>{0.0f}));
}

TEST(SpecialModeController, WhenTheShareRoundsToNoStarNotesTheFirstHitStartsTheMode) {
  GameConfig config;
  // Half of one star note is 0.5, which comes out as 0 notes needed.
  config.PercentOfHitsToReachSpecialMode = 0.5f;
  TuningWorld tuning(config);
  SpecialModeController special;
  SpecialModeLog log(special);
  special.Init(*Chart({{1, 0, 2, "Star"}}), Difficulties::Medium);
  EXPECT_EQ(special.CantStarNotes(), 0);
  // Before any hit the charge reads 0, although zero hits out of zero are needed.
  EXPECT_FLOAT_EQ(special.Progress(), 0);
  special.NoteStarHitted();
  EXPECT_TRUE(special.InSpecialMode());
  // The charge stays a share: full, not a division by zero.
  EXPECT_EQ(log.values, (std::vector<float>{1.0f}));
}

TEST(SpecialModeController, ResetClearsTheChargeAndTheLastStarEventDoesNotComeAgain) {
  TuningWorld tuning;
  SpecialModeController special;
  SpecialModeLog log(special);
  // A local song has no chart here: the last star time and the number of star notes are given
  // directly.
  special.InitLocalSong(120.0f, 4);
  EXPECT_EQ(special.CantStarNotes(), 4);
  EXPECT_FLOAT_EQ(special.TimeLastStarNote(), 120.0f);
  for (int i = 0; i < 4; ++i) special.NoteStarHitted();
  ASSERT_TRUE(special.InSpecialMode());
  // Resets in the middle of the mode: the hits and the counted time go back to 0, and listeners
  // are told of the empty charge.
  special.Reset();
  EXPECT_FALSE(special.InSpecialMode());
  EXPECT_FALSE(special.Done());
  EXPECT_EQ(special.CantStarNotesHitted(), 0);
  EXPECT_FLOAT_EQ(special.CountTime(), 0);
  EXPECT_EQ(log.values.back(), 0.0f);
  // 500 s is well past the last star note at 120 s, yet no event follows a reset.
  special.Update(500.0f);
  EXPECT_EQ(log.lastStar, 0);
  // Earned again after the restart.
  for (int i = 0; i < 4; ++i) special.NoteStarHitted();
  // One start before the reset and one after it: the controller can be charged again without
  // another Init call.
  EXPECT_EQ(log.activated, 2);
}

}  // namespace
}  // namespace Kovo
