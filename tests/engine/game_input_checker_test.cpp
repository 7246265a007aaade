// Judging presses, slides, holds and releases on the gameplay stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gameplay/button_controller_script.h"
#include "engine/gameplay/game_input_checker.h"
#include "engine/gameplay/game_ui_input.h"
#include "engine/gameplay/note_base_script.h"
#include "engine/gameplay/notes_spawner.h"
#include "platform/input/input_system.h"
#include "platform/render/particle_system.h"
#include "tests/engine/gameplay_fixture.h"

namespace Kovo::Testing {
namespace {

class GameInputCheckerTest : public GameplaySandbox {
 protected:
  using NoteView = Engine::VisibleObjects::NoteBaseScript;

  void SetUp() override {
    GameplaySandbox::SetUp();
    // Pulse times that add up exactly in binary, so window edges can be hit to the last bit.
    tuning.TimeToScaleNoteUpInButtonEffect = 0.0625f;
    tuning.TimeToScaleNoteDownInButtonEffect = 0.125f;
  }
  void TearDown() override {
    inputSystem.reset();  // goes with its world: a next SetUp installs a fresh one on the new world
    GameplaySandbox::TearDown();
  }
  // Starts playing `notes` and counts what the engine and the judge report.
  void Play(const std::vector<ChartNote>& notes, float songSeconds = 30) {
    Setup(notes, songSeconds);
    Build();
    bag += stage.engine->OnNoteMiss.Subscribe([this] { ++misses; });
    bag += stage.inputChecker->OnPressdownMiss.Subscribe([this] { ++pressMisses; });
    bag += stage.inputChecker->OnLargeReleased.Subscribe([this](const auto& n) { releasedByTime.push_back(n.id); });
    bag += stage.engine->OnEffectEndRequested.Subscribe([this](const auto& n) { effectEnds.push_back(n.id); });
    StartPlaying();
  }
  // Puts the song clock at `time` between two frames, as a frame of that clock would see it.
  void At(float time) { stage.musicPlayer->SetTime(time); }
  NoteView* View(int id) { return stage.engine->notesSpawner().GetNote(id); }
  GameUIInput& Input() { return *stage.uiInput; }
  GameInputChecker& Checker() { return *stage.inputChecker; }

  // The input system, for presses that come as real pointer and key events (installed before Play).
  Platform::ScriptedInputSource& Script() {
    if (!inputSystem) inputSystem = Platform::InputSystem::Install(*world, false);
    return inputSystem->Script();
  }
  // A lane's first key.
  static Platform::KeyCode Key(int lane) { return Platform::InputSystem::DefaultLaneKeys(lane).front(); }
  // A finger (touch) or the lane's key goes down or up; the event is read at the next frame.
  void Send(bool touch, int lane, bool down) {
    using Platform::InputEvent;
    if (touch) Script().Push(down ? InputEvent::PointerDown(1, AreaCentre(lane)) : InputEvent::PointerUp(1, AreaCentre(lane)));
    else Script().Push(down ? InputEvent::KeyDown(Key(lane)) : InputEvent::KeyUp(Key(lane)));
  }

  int misses = 0, pressMisses = 0;
  std::vector<int> releasedByTime, effectEnds;
  Platform::SubscriptionBag bag;
  std::shared_ptr<Platform::InputSystem> inputSystem;
};

TEST_F(GameInputCheckerTest, WindowsComeFromWorldUnitsAndTheScrollSpeed) {
  Play({{1, 0, 10.0f}});
  EXPECT_FLOAT_EQ(stage.engine->UnitsPerSecond(), 8.0f);
  EXPECT_FLOAT_EQ(Checker().ForwardOffsetTime(), 2.5f / 8);
  // One world unit of scrolling plus both pulse times: 0.125 + 0.0625 + 0.125 = 0.3125 s. With
  // these settings the late side of the window is as wide as the early side.
  EXPECT_FLOAT_EQ(Checker().MissOffsetTime(), 1.0f / 8 + 0.0625f + 0.125f);
  EXPECT_FLOAT_EQ(Checker().BackOffsetTime(), Checker().MissOffsetTime());
  EXPECT_FLOAT_EQ(Checker().DestroyOffsetTime(), 5.0f / 8);
  EXPECT_FLOAT_EQ(Checker().AnimationOverButtonTime(), 0.25f / 8);
}

TEST_F(GameInputCheckerTest, PressesAtBothEdgesOfTheWindowHitAndJustOutsideThemMiss) {
  struct Case {
    const char* name;
    float offset;  // clock minus the note's time, in units of the window's side
    bool early;
    bool hits;
  };
  // A power of two, so that 4 s plus or minus the window and this step are exact floats and the
  // press lands just outside the edge with no rounding.
  const float nudge = 1.0f / 1024;
  const Case cases[] = {{"early edge", 0, true, true},
                        {"late edge", 0, false, true},
                        {"just before the early edge", nudge, true, false},
                        {"just after the late edge", nudge, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    misses = pressMisses = 0;
    Play({{1, 1, 4.0f}});
    RunToClock(2.0f);
    // Both sides are 0.3125 s wide here, so the edges lie at 3.6875 and 4.3125 s, and both still
    // hit.
    const float side = c.early ? -Checker().ForwardOffsetTime() : Checker().BackOffsetTime();
    At(4.0f + side + (c.early ? -c.offset : c.offset));
    Input().ButtonPressDown(1);
    EXPECT_EQ(View(1)->isTouched, c.hits);
    EXPECT_EQ(stage.engine->Score(), c.hits ? 100 : 0);  // 0.3125 s off is still a perfect hit
    EXPECT_EQ(pressMisses, c.hits ? 0 : 1);
    EXPECT_EQ(misses, c.hits ? 0 : 1);
    EXPECT_EQ(stage.engine->Mania(), c.hits ? 100 : 96);
  }
}

TEST_F(GameInputCheckerTest, APressOnAnEmptyLaneIsAMissThatLowersTheMeter) {
  Play({{1, 0, 4.0f}});
  RunToClock(1.0f);
  int combos = 0;
  bag += stage.engine->OnManiaChange.Subscribe([&](int) { ++combos; });
  Input().ButtonPressDown(2);
  Input().ButtonPressDown(2);
  EXPECT_EQ(pressMisses, 2);
  EXPECT_EQ(misses, 2);
  EXPECT_EQ(stage.engine->NotesMisses(), 2);
  // Two misses at 4 points each, with one meter event for each press.
  EXPECT_EQ(stage.engine->Mania(), 92);
  EXPECT_EQ(combos, 2);
}

TEST_F(GameInputCheckerTest, OfTwoNotesInTheWindowTheEarlierSpawnedIsTaken) {
  Play({{2, 0, 4.2f}, {1, 0, 4.0f}});
  RunToClock(2.0f);
  // The clock is 0.1 s from either note, so the distance cannot settle the choice. Note 2 comes
  // first in the chart but is later in time, and note 1 is taken.
  At(4.1f);
  Input().ButtonPressDown(0);
  EXPECT_TRUE(View(1)->isTouched);
  EXPECT_FALSE(View(2)->isTouched);
  Input().ButtonPressUp(0);
  Input().ButtonPressDown(0);
  EXPECT_TRUE(View(2)->isTouched);
}

TEST_F(GameInputCheckerTest, ChainNotesAfterTheFirstArePlayedBySlidingNotByPressing) {
  Play({{1, 0, 2.0f, "Connected", 0, 2}, {2, 1, 2.5f, "Node"}});
  RunToClock(2.5f);
  EXPECT_EQ(misses, 1);  // the first note passed unplayed
  const int before = stage.engine->Score();
  // A press on a lane where just a later chain note is due gives neither a hit nor a miss; the
  // note stays open for the slide that follows.
  Input().ButtonPressDown(1);
  EXPECT_FALSE(View(2)->isTouched);
  EXPECT_EQ(pressMisses, 0);
  EXPECT_EQ(misses, 1);
  EXPECT_EQ(stage.engine->Score(), before);
  Input().ButtonPressEnter(1);
  EXPECT_TRUE(View(2)->isTouched);
  EXPECT_EQ(stage.engine->Score(), before + 500);
  // Sliding where there is no chain note is nothing, not a miss.
  Input().ButtonPressEnter(2);
  EXPECT_EQ(misses, 1);
}

TEST_F(GameInputCheckerTest, AHoldHeldToItsEndReleasesItselfAndLiftingEarlyEndsItWithoutAMiss) {
  Play({{1, 0, 2.0f, "Large", 1.0f}, {2, 2, 2.0f, "Large", 1.0f}});
  RunToClock(2.0f);
  Input().ButtonPressDown(0);
  Input().ButtonPressDown(2);
  ButtonControllerScript& button0 = *stage.buttons[0];
  ASSERT_NE(button0.ParticlesInUse(), nullptr);
  EXPECT_TRUE(button0.ParticlesInUse()->front()->IsPlaying());
  const int touched = stage.engine->Score();
  EXPECT_EQ(touched, 400);

  // Half a second of both, then lane 2 lets go.
  int frames = 0;
  while (stage.musicPlayer->time() < 2.5f) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(stage.engine->Score(), touched + 2 * 8 * frames);
  Input().ButtonPressUp(2);
  EXPECT_EQ(effectEnds, std::vector<int>{2});
  EXPECT_FALSE(Checker().IsFollowing(2));

  const int afterLift = stage.engine->Score();
  int holdFrames = 0;
  while (releasedByTime.empty() && holdFrames < 200) {
    // Worked out before the frame runs: a frame that would reach the hold's end at 3.0 s releases
    // the note instead of scoring. The limit of 200 keeps the loop from running on if no release
    // comes.
    const bool scoring = stage.musicPlayer->time() + static_cast<float>(kFrame) < 3.0f;
    Frames(1);
    if (scoring) ++holdFrames;
  }
  // Just the hold that ran out is listed here; the one lifted early appears in effectEnds alone.
  EXPECT_EQ(releasedByTime, std::vector<int>{1});
  EXPECT_EQ(effectEnds, (std::vector<int>{2, 1}));
  EXPECT_EQ(stage.engine->Score(), afterLift + 8 * holdFrames);
  EXPECT_FALSE(Checker().IsFollowing(0));
  EXPECT_FALSE(button0.ParticlesInUse()->front()->IsEmitting());  // stopped by the release
  Frames(60);
  EXPECT_EQ(stage.engine->Score(), afterLift + 8 * holdFrames);
  EXPECT_EQ(misses, 0);
}

TEST_F(GameInputCheckerTest, AChainGoingOnOnAnotherStringIsHeldUntilTheFingerLiftsWithoutHoldScore) {
  Play({{1, 0, 2.0f, "Connected", 0, 2}, {2, 1, 3.0f, "Node"}});
  RunToClock(2.0f);
  Input().ButtonPressDown(0);
  EXPECT_EQ(stage.engine->Score(), 500);
  // Half a second past the second chain note. No time release comes and the score stays at the 500
  // of the first note, because the chain goes on in another lane.
  RunToClock(3.5f);
  EXPECT_EQ(stage.engine->Score(), 500);
  EXPECT_TRUE(Checker().IsFollowing(0));
  EXPECT_TRUE(releasedByTime.empty());
  Input().ButtonPressUp(0);
  EXPECT_FALSE(Checker().IsFollowing(0));
  EXPECT_EQ(effectEnds, std::vector<int>{1});
  EXPECT_EQ(misses, 0);  // chain notes after the first are never missed
}

TEST_F(GameInputCheckerTest, ANoteThatPassesUnplayedIsMissedOnceAndOrderedRemoved) {
  Play({{1, 0, 1.0f}, {2, 1, 1.0f, "Large", 0.5f}});
  std::vector<int> removals;
  bag += Checker().OnDestroyNote.Subscribe([&](const auto& n) { removals.push_back(n.id); });
  // The window is inclusive, so one more frame is needed to get past it and turn the untouched
  // notes into misses.
  RunToClock(1.0f + Checker().MissOffsetTime());
  Frames(1);
  EXPECT_EQ(misses, 2);
  EXPECT_EQ(stage.engine->Mania(), 92);
  EXPECT_TRUE(View(1)->isMissed);
  EXPECT_TRUE(View(1)->isMarkToDestroy);
  EXPECT_FALSE(View(2)->isMarkToDestroy);  // a hold goes once its end is past by the destroy window
  // The hold ends at 1.0 + 0.5 = 1.5 s, and the destroy window adds 0.625 s. Its miss was counted
  // long before that and must not be counted again.
  RunToClock(1.5f + Checker().DestroyOffsetTime());
  Frames(1);
  EXPECT_TRUE(View(2)->isMarkToDestroy);
  EXPECT_EQ(misses, 2);
  // The order is repeated while the views are live; each marks itself once.
  EXPECT_GT(std::count(removals.begin(), removals.end(), 1), 1);
}

TEST_F(GameInputCheckerTest, TheLastNoteOfAChainTakesTheWholeChainWithIt) {
  Play({{1, 0, 1.0f, "Connected", 0, 2}, {2, 1, 1.2f, "Node", 0, 3}, {3, 2, 1.4f, "Node"}});
  std::vector<int> removals;
  bag += Checker().OnDestroyNote.Subscribe([&](const auto& n) { removals.push_back(n.id); });
  // The first two notes have now passed, but the third, at 1.4 s, is still inside its window.
  RunToClock(1.2f + Checker().MissOffsetTime());
  Frames(1);
  EXPECT_TRUE(removals.empty());  // only the last note's passing removes the chain
  EXPECT_EQ(misses, 1);           // the first note, not pressed
  RunToClock(1.4f + Checker().MissOffsetTime());
  Frames(1);
  ASSERT_GE(removals.size(), 3u);
  // Orders run from the last note back to the first. They can repeat on later frames, so the check
  // covers the first three alone.
  EXPECT_EQ(std::vector<int>(removals.begin(), removals.begin() + 3), (std::vector<int>{3, 2, 1}));
  EXPECT_TRUE(View(1)->isMarkToDestroy && View(2)->isMarkToDestroy && View(3)->isMarkToDestroy);
}

TEST_F(GameInputCheckerTest, AChainWhoseFirstViewWasFreedEarlyTakesNoNoteOfAnotherChainWithIt) {
  // A tap sharing the chain start's id orders that view removed early; the freed view then shows the
  // first note of another chain by the time the first chain ends.
  Play({{10, 1, 0.5f}, {10, 0, 1.0f, "Connected", 0, 11}, {11, 1, 6.0f, "Node"},
        {20, 2, 8.0f, "Connected", 0, 21}, {21, 0, 8.5f, "Node"}});
  RunToClock(3.5f);
  ASSERT_NE(View(20), nullptr);
  RunToClock(6.0f + Checker().MissOffsetTime());
  Frames(1);
  EXPECT_TRUE(View(11)->isMarkToDestroy);
  EXPECT_FALSE(View(20)->isMarkToDestroy);
  EXPECT_FALSE(View(21)->isMarkToDestroy);
}

TEST_F(GameInputCheckerTest, DuringTheCountDownAndWhilePausedPressesAreNotJudgedButSlidesAre) {
  // The notes lie at most 0.1 s from the start, inside the 0.3125 s window while the clock stands
  // at 0. The state of the game is then the sole reason for a press not to be judged.
  Setup({{1, 0, 0.1f}, {2, 1, 0.0f, "Connected", 0, 3}, {3, 2, 0.1f, "Node"}}, 20);
  Build();
  bag += stage.engine->OnNoteMiss.Subscribe([this] { ++misses; });
  StartGame();
  ASSERT_EQ(stage.engine->ActualState(), GameEngine::GameState::INIT_COUNTING);
  Input().ButtonPressDown(0);
  Input().ButtonPressDown(2);
  EXPECT_FALSE(View(1)->isTouched);
  EXPECT_EQ(misses, 0);
  EXPECT_TRUE(stage.buttons[0]->IsPressed());  // the button still shows the press
  Input().ButtonPressUp(0);
  Input().ButtonPressEnter(2);
  EXPECT_TRUE(View(3)->isTouched);
  stage.engine->StartPlay();
  // Five frames move the clock to about 0.083 s, so note 2 at 0 s is still in reach and would be
  // hit if the pause did not block the press.
  Frames(5);
  stage.engine->Pause();
  Input().ButtonPressDown(1);
  EXPECT_FALSE(View(2)->isTouched);
  EXPECT_EQ(misses, 0);
}

TEST_F(GameInputCheckerTest, HoldingScoresNothingWhileThePlayIsPaused) {
  Play({{1, 0, 2.0f, "Large", 3.0f}});
  RunToClock(2.0f);
  Input().ButtonPressDown(0);
  Frames(10);
  const int held = stage.engine->Score();
  // 200 for the touch and ten hold frames of 8 points each.
  EXPECT_EQ(held, 200 + 10 * 8);
  stage.engine->Pause();  // the finger is still down: the HUD's pause button was pressed with another
  Frames(60);
  EXPECT_EQ(stage.engine->Score(), held);
  // The pause keeps the note followed, so scoring picks up on Resume without a new press.
  EXPECT_TRUE(Checker().IsFollowing(0));
  stage.engine->Resume();
  Frames(10);
  EXPECT_EQ(stage.engine->Score(), held + 10 * 8);
}

TEST_F(GameInputCheckerTest, ARestartForgetsTheHoldInProgress) {
  Play({{1, 0, 2.0f, "Large", 3.0f}, {2, 1, 20.0f}});
  RunToClock(2.0f);
  Input().ButtonPressDown(0);
  Frames(30);
  ASSERT_TRUE(Checker().IsFollowing(0));
  stage.engine->_Reset();
  // The list is emptied by the restart itself, before a frame runs, so no later frame can score
  // from a view that is back in use for another note.
  EXPECT_TRUE(Checker().NotesToCheck().empty());
  stage.engine->StartPlay();
  Frames(60);  // the hold's view is free again: no hold frames come from it
  EXPECT_EQ(stage.engine->Score(), 0);
}

TEST_F(GameInputCheckerTest, TwoFollowedNotesOnOneLaneAtReleaseAreReportedAndTheFirstIsReleased) {
  Play({{1, 0, 2.0f, "Large", 2.0f}, {2, 0, 2.2f, "Large", 2.0f}});
  RunToClock(2.0f);
  Input().ButtonPressDown(0);
  At(2.1f);
  // The second press comes with no release in between, which is how two holds come to be followed
  // on one lane. The clock is 0.1 s from both notes, but the first is already touched, so this
  // press takes the second.
  Input().ButtonPressDown(0);
  ASSERT_EQ(Checker().NotesToCheck().size(), 2u);
  Input().ButtonPressUp(0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "No deberia haber mas de una nota precionada en el carril 0 al mismo tiempo");
  // One lift ends one hold, the one followed first; the other stays in the list.
  EXPECT_EQ(effectEnds, std::vector<int>{1});
  ASSERT_EQ(Checker().NotesToCheck().size(), 1u);
  EXPECT_EQ(Checker().NotesToCheck()[0]->noteInfo->id, 2);
}

TEST_F(GameInputCheckerTest, ALaneLiftedDuringThePauseEndsItsHoldWhenPlayResumes) {
  struct Case {
    const char* name;
    bool touch;        // a finger on the touch area, else the lane's key
    bool pressedAgain;  // put back on the lane before play resumes
  };
  const Case cases[] = {{"finger lifted", true, false},
                        {"key lifted", false, false},
                        {"finger lifted and put back", true, true},
                        {"key lifted and pressed again", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    misses = 0;
    effectEnds.clear();
    Script();
    Play({{1, 0, 2.0f, "Large", 3.0f}});
    RunToClock(2.0f - static_cast<float>(kFrame));
    Send(c.touch, 0, true);
    Frames(10);
    ASSERT_TRUE(View(1)->isTouched);
    ASSERT_TRUE(Checker().IsFollowing(0));
    stage.engine->Pause();
    Send(c.touch, 0, false);
    Frames(20);
    if (c.pressedAgain) Send(c.touch, 0, true);
    Frames(20);
    EXPECT_TRUE(effectEnds.empty());  // nothing is judged while paused
    const int held = stage.engine->Score();

    stage.engine->Resume();
    EXPECT_EQ(Checker().IsFollowing(0), c.pressedAgain);
    EXPECT_EQ(effectEnds, c.pressedAgain ? std::vector<int>{} : std::vector<int>{1});
    // The button's hold particles stop with the release.
    EXPECT_EQ(stage.buttons[0]->ParticlesInUse()->front()->IsEmitting(), c.pressedAgain);
    Frames(30);
    EXPECT_EQ(stage.engine->Score(), held + (c.pressedAgain ? 30 * 8 : 0));
    EXPECT_TRUE(releasedByTime.empty());
    EXPECT_EQ(misses, 0);
  }
}

TEST_F(GameInputCheckerTest, AKeyPressedOnTheLaneOfAChainsNextNoteSlidesIntoIt) {
  struct Case {
    const char* name;
    bool keepFirstKey;  // the key of the chain's first note stays down through the chain
  };
  for (const Case& c : {Case{"first key let go", false}, Case{"first key held", true}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    misses = pressMisses = 0;
    effectEnds.clear();
    Script();
    // A chain across the lanes and back (0, 1, 2, 1), then one that stays on lane 0.
    Play({{1, 0, 2.0f, "Connected", 0, 2}, {2, 1, 2.5f, "Node", 0, 3}, {3, 2, 3.0f, "Node", 0, 4},
          {4, 1, 3.5f, "Node"}, {5, 0, 5.0f, "Connected", 0, 6}, {6, 0, 5.5f, "Node"}});
    auto keyAt = [&](float time, int lane, bool down) {
      RunToClock(time - static_cast<float>(kFrame));
      Send(false, lane, down);
      Frames(1);
    };
    keyAt(2.0f, 0, true);
    ASSERT_TRUE(View(1)->isTouched);
    if (!c.keepFirstKey) keyAt(2.2f, 0, false);
    keyAt(2.5f, 1, true);
    EXPECT_TRUE(View(2)->isTouched);
    keyAt(3.0f, 2, true);
    EXPECT_TRUE(View(3)->isTouched);
    keyAt(3.2f, 1, false);
    keyAt(3.5f, 1, true);  // lane 1 again: its key went up and comes down once more
    EXPECT_TRUE(View(4)->isTouched);
    for (int lane = 0; lane < 3; ++lane)
      if (lane != 0 || !c.keepFirstKey) Send(false, lane, false);
    Frames(1);
    if (c.keepFirstKey) keyAt(4.9f, 0, false);
    // On one lane: the key is lifted and pressed again as the next note arrives, within one frame.
    keyAt(5.0f, 0, true);
    ASSERT_TRUE(View(5)->isTouched);
    RunToClock(5.5f - static_cast<float>(kFrame));
    Send(false, 0, false);
    Send(false, 0, true);
    Frames(1);
    EXPECT_TRUE(View(6)->isTouched);
    EXPECT_EQ(misses, 0);
    EXPECT_EQ(pressMisses, 0);
    EXPECT_EQ(stage.engine->comboCountContainer()->GetBestCombo(), 6);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}

TEST_F(GameInputCheckerTest, ChainNotesAreNotPlayedByKeysOutsideAFollowedChainNorByTappingThem) {
  Script();
  Play({{1, 0, 2.0f, "Connected", 0, 2}, {2, 1, 2.5f, "Node"}, {3, 0, 4.0f, "Connected", 0, 4}, {4, 2, 4.5f, "Node"}});
  // The first chain's first note passes unplayed: its next note's key does nothing.
  RunToClock(2.5f - static_cast<float>(kFrame));
  Send(false, 1, true);
  Frames(1);
  EXPECT_FALSE(View(2)->isTouched);
  EXPECT_EQ(pressMisses, 0);
  Send(false, 1, false);
  // A followed chain: a finger tapping the next note's button is a press, not a slide, and does nothing.
  RunToClock(4.0f);
  Input().ButtonPressDown(0);
  ASSERT_TRUE(View(3)->isTouched);
  RunToClock(4.5f);
  Input().ButtonPressDown(2);
  EXPECT_FALSE(View(4)->isTouched);
  Input().ButtonPressEnter(2);  // sliding onto it plays it
  EXPECT_TRUE(View(4)->isTouched);
  EXPECT_EQ(misses, 1);  // the unplayed first note only
}

}  // namespace
}  // namespace Kovo::Testing
