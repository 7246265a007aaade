// The game engine's state machine, meter, results and events, on the gameplay stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gameplay/game_input_checker.h"
#include "engine/gameplay/game_ui_input.h"
#include "engine/gameplay/note_base_script.h"
#include "platform/audio/audio_source.h"
#include "platform/core/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "tests/common/connection_fakes.h"
#include "tests/engine/gameplay_fixture.h"

namespace Kovo::Testing {
namespace {

using GameState = GameEngine::GameState;
using EndGameStates = GameEngine::EndGameStates;

// Writes down the engine's events in order, with their arguments.
class EventLog {
 public:
  // The handlers capture this, so a log must stay where it was built. Attach it after Build, when
  // the engine exists; where it is attached decides which events a test sees, for example after
  // StartPlaying to leave out the start events.
  explicit EventLog(GameEngine& e) {
    bag += e.OnNoteMiss.Subscribe([this] { Add("miss"); });
    bag += e.OnProgressChange.Subscribe([this](int p) { Add("progress " + std::to_string(p)); });
    bag += e.OnScoreChange.Subscribe([this](int s) { Add("score " + std::to_string(s)); });
    bag += e.OnManiaChange.Subscribe([this](int m) { Add("mania " + std::to_string(m)); });
    bag += e.OnShowCombo.Subscribe([this](int c, int t) { Add("combo " + std::to_string(c) + " " + std::to_string(t)); });
    bag += e.OnGameStart.Subscribe([this] { Add("start"); });
    bag += e.OnGameReset.Subscribe([this] { Add("reset"); });
    // The number is the enum's value: 0 is a win, 1 a loss, 2 the offer of a continue and 3 the
    // offer of coins.
    bag += e.OnGameEnd.Subscribe([this](EndGameStates s) { Add("end " + std::to_string(static_cast<int>(s))); });
  }
  void Add(std::string entry) { entries.push_back(std::move(entry)); }
  // The entries without the per-frame progress reports.
  std::vector<std::string> WithoutProgress() const {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    for (const auto& e : entries)
      if (e.rfind("progress", 0) != 0) out.push_back(e);
    return out;
  }
  std::vector<std::string> entries;
  // Declared after entries, so it is destroyed first, while the vector the handlers write to still
  // exists.
  Platform::SubscriptionBag bag;
};

// Shared helpers for driving the engine of the gameplay stage. Tests call Setup, then Build, then
// start the game; only after Build is there an engine for Engine() to return.
class GameEngineTest : public GameplaySandbox {
 protected:
  // Shares its name with the Engine scope used in Engine::SongsData. Lookup of a name before ::
  // ignores functions, so both can be used inside the tests.
  GameEngine& Engine() { return *stage.engine; }
  // Presses an empty lane `times` times: a miss each.
  void MissPresses(int times) {
    // Lane 2 must have no note within reach of the press, or the press becomes a hit. At 8 units
    // per second the window opens 2.5 / 8 = 0.3125 s early, so a note on lane 2 at 2 s does not
    // disturb presses made in the first frames.
    for (int i = 0; i < times; ++i) stage.uiInput->ButtonPressDown(2);
  }
};

TEST_F(GameEngineTest, StartingLoadsTheChartAndTheClipAndRaisesTheStartEventsInOrder) {
  Setup({{1, 0, 1.0f}, {2, 1, 2.0f}}, 10);
  Build();
  EventLog log(Engine());
  Engine().StartGame();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"mania 100", "score 0", "start"}));
  // StartGame only leads into the count-down; the clock does not move until StartPlay.
  EXPECT_EQ(Engine().ActualState(), GameState::INIT_COUNTING);
  EXPECT_EQ(Engine().actualDifficulty, Engine::SongsData::Difficulties::Medium);
  EXPECT_EQ(stage.audioSource->clip(), clip);
  EXPECT_FALSE(stage.musicPlayer->IsPlaying());
  EXPECT_FLOAT_EQ(stage.musicPlayer->time(), 0);
  EXPECT_EQ(save->PlayerValues().playCounter, 1);
  EXPECT_EQ(Engine().Track()->internalCode, "TEST");
  Frames(30);  // the count-down: the clock and the camera stay at 0
  EXPECT_FLOAT_EQ(stage.musicPlayer->time(), 0);
  EXPECT_FLOAT_EQ(stage.camToMove->transform().localPosition.y, 0);

  Engine().StartPlay();
  EXPECT_EQ(Engine().ActualState(), GameState::PLAYING);
  RunToClock(1.5f);
  // The camera is placed from the music clock at 8 units per second, so at 1.5 s it stands at
  // about 12.
  EXPECT_FLOAT_EQ(stage.camToMove->transform().localPosition.y, 8.0f * stage.musicPlayer->time());
  // Progress is the played share of the 10 s clip in percent, cut to a whole number: 1.52 s gives
  // 15.
  EXPECT_EQ(log.entries.back(), "progress " + std::to_string(static_cast<int>(stage.musicPlayer->time() / 10 * 100)));
}

TEST_F(GameEngineTest, PauseHoldsTheClockAndResumeGoesOn) {
  Setup({{1, 0, 5.0f}}, 10);
  Build();
  StartPlaying();
  RunToClock(1.0f);
  Engine().Pause();
  EXPECT_EQ(Engine().ActualState(), GameState::PAUSED);
  // The time scale is 1 during the pause, not 0, so it is the paused state that has to hold the
  // clock while frames go on.
  EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1);
  const float held = stage.musicPlayer->time();
  Frames(60);
  EXPECT_FLOAT_EQ(stage.musicPlayer->time(), held);
  EXPECT_FALSE(stage.audioSource->isPlaying());
  Engine().Resume();
  EXPECT_EQ(Engine().ActualState(), GameState::PLAYING);
  EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), Engine().GetTempo());
  Frames(30);
  // Thirty frames add half a second, and nothing of the sixty paused frames is caught up.
  EXPECT_NEAR(stage.musicPlayer->time(), held + 0.5f, 1e-4);
  EXPECT_TRUE(stage.audioSource->isPlaying());
}

TEST_F(GameEngineTest, TheSongIsWonATenthOfASecondBeforeTheClipEndsEvenWithNotesLeft) {
  // With a 10 s clip the win comes at about 9.9 s, before the note at 9.95 s is due, so that note
  // ends neither hit nor missed.
  Setup({{1, 0, 1.0f}, {2, 1, 9.95f}}, 10);
  Build();
  EventLog log(Engine());
  std::vector<int> resultsSeenAtEnd;
  // Copies the results from inside the event, because checking them afterwards would not show
  // whether they were written before it was raised.
  log.bag += Engine().OnGameEnd.Subscribe([&](EndGameStates) { resultsSeenAtEnd = {session->songWinStars, session->songWinScore}; });
  StartPlaying();
  stage.uiInput->ButtonPressDown(0);  // nothing there: one miss
  ASSERT_TRUE(RunUntil([&] { return Engine().ActualState() == GameState::WON; }));
  EXPECT_GE(stage.musicPlayer->Length() - 0.1f, 0);
  const auto tail = std::vector<std::string>(log.entries.end() - 3, log.entries.end());
  EXPECT_EQ(tail[1], "progress 100");
  EXPECT_EQ(tail[2], "end 0");
  // Results are written before the end event: two countable notes, both missed (one passed unplayed,
  // and the press on the empty lane) -> 0 %, 1 star.
  EXPECT_EQ(resultsSeenAtEnd, (std::vector<int>{1, 0}));
  EXPECT_EQ(session->Hitrate, 0);
  // The last slot counts the misses; the other three stay at 0 because nothing was hit.
  EXPECT_EQ(session->ComboStats, (std::array<int, 4>{0, 0, 0, 2}));
  EXPECT_FALSE(stage.musicPlayer->IsPlaying());
  // Further frames past the winning point must not raise the end a second time.
  Frames(30);
  EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "end 0"), 1);
}

TEST_F(GameEngineTest, HitRateAndStarsFollowTheThresholdsAndStayWithinZeroAndAHundred) {
  struct Case {
    int countable;
    int misses;
    float hitRate;
    int stars;
  };
  // The rate is the share of countable notes not missed, cut to a whole number: 1000 notes with
  // 301 misses give 69.9, so 69 and one star, while 300 misses reach 70 and two. More misses than
  // notes stop at 0 (10 with 15 would be -50). Without countable notes there is nothing to divide
  // by: the rate is 100 with no miss and 0 with some.
  const Case cases[] = {{10, 4, 60, 1},   {10, 3, 70, 2},   {10, 2, 80, 2},     {10, 1, 90, 3},
                        {10, 0, 100, 3},  {1000, 301, 69, 1}, {1000, 300, 70, 2}, {10, 15, 0, 1},
                        {0, 0, 100, 3},   {0, 2, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.countable) + " notes, " + std::to_string(c.misses) + " misses");
    // The framework has already run SetUp once for the whole test, so each case first tears that
    // world down and then builds its own.
    TearDown();
    SetUp();
    // Countable notes far beyond the end of the clip: never spawned, never missed; the misses are presses
    // on an empty lane, and the meter does not run out.
    std::vector<ChartNote> notes;
    // Only lanes 0 and 1 are used, which leaves lane 2 for the missing presses.
    for (int i = 0; i < c.countable; ++i) notes.push_back({i + 1, i % 2, 100.0f + static_cast<float>(i)});
    // If this note were counted, 4 misses would be taken from 11 notes and give 63 instead of 60.
    notes.push_back({5000, 0, 100.0f, "Pick"});  // not countable
    configuratorSettings.InfiniteLife = true;
    Setup(notes, 10);
    Build();
    StartPlaying();
    MissPresses(c.misses);
    // Jumps past the winning point of 9.9 s, so a single frame decides the game.
    stage.musicPlayer->SetTime(9.95f);
    Frames(1);
    ASSERT_EQ(Engine().ActualState(), GameState::WON);
    EXPECT_EQ(session->Hitrate, c.hitRate);
    EXPECT_EQ(session->songWinStars, c.stars);
    EXPECT_EQ(session->ComboStats[3], c.misses);
  }
}

TEST_F(GameEngineTest, AnEmptyMeterOffersAContinueWhileTheCoinsLastOtherwiseCoinsOnceThenLoses) {
  for (int coins : {10, 0}) {
    SCOPED_TRACE(std::to_string(coins) + " coins");
    TearDown();
    SetUp();
    Setup({{1, 0, 8.0f}}, 20, true, coins);
    Build();
    StartPlaying();
    Frames(2);
    EventLog log(Engine());
    MissPresses(24);
    // A miss costs 4 of the 100 points, so 24 misses leave 4 and the next one empties the meter.
    EXPECT_EQ(Engine().Mania(), 4);
    MissPresses(1);
    const std::string first = coins >= 10 ? "end 2" : "end 3";
    // Each of the 24 misses logs a miss and a meter change; the 25th logs these two and the end.
    EXPECT_EQ(log.WithoutProgress().size(), 24u * 2 + 3);
    EXPECT_EQ(std::vector<std::string>(log.entries.end() - 3, log.entries.end()),
              (std::vector<std::string>{"miss", "mania 0", first}));
    EXPECT_EQ(Engine().ActualState(), GameState::PLAYING);  // the HUD pauses for the offer
    MissPresses(1);  // one end until play goes on: a further miss meanwhile decides nothing
    EXPECT_EQ(log.entries.back(), "mania 0");
    // Back to play without a continue (the HUD pauses for the offer, the countdown resumes), and a
    // second emptying.
    Engine().Pause();
    // Resuming lets an empty meter raise an end again, so one more miss is enough.
    Engine().Resume();
    MissPresses(1);
    // The ten coins were not spent, so the continue is offered again. Without coins the coin offer
    // has been used up and the game is lost.
    EXPECT_EQ(log.entries.back(), coins >= 10 ? "end 2" : "end 1");
    Engine().OnContinueBuyed();
    EXPECT_EQ(log.entries.back(), "mania 100");
    EXPECT_EQ(Engine().Mania(), 100);
    if (coins == 0) {
      Engine().offerAdShowed = false;  // the HUD clears it after a continue bought with video coins
      // A full meter takes 25 misses to empty. No pause and resume come between, so buying the
      // continue must itself allow a new end.
      MissPresses(25);
      EXPECT_EQ(log.entries.back(), "end 3");
    }
  }
}

TEST_F(GameEngineTest, WithInfiniteLifeMissesBreakTheComboAndCountButNeverEndTheGame) {
  configuratorSettings.InfiniteLife = true;
  Setup({{1, 0, 1.0f}, {2, 0, 1.5f}, {3, 0, 2.0f}, {4, 0, 2.5f}}, 10);
  Build();
  StartPlaying();
  // Attached after the start, so that the "mania 100" raised there is not counted below.
  EventLog log(Engine());
  EXPECT_TRUE(Engine().InfiniteLife());
  for (float t : {1.0f, 1.5f}) {
    RunToClock(t);
    stage.uiInput->ButtonPressDown(0);
  }
  EXPECT_EQ(Engine().comboCountContainer()->GetCurrentCombo(), 2);
  // Well beyond the 25 misses that would empty the meter without infinite life.
  MissPresses(40);
  EXPECT_EQ(Engine().comboCountContainer()->GetCurrentCombo(), 0);
  EXPECT_EQ(Engine().comboCountContainer()->GetBestCombo(), 2);
  EXPECT_EQ(Engine().NotesMisses(), 40);
  EXPECT_EQ(Engine().Mania(), 100);
  EXPECT_EQ(std::count_if(log.entries.begin(), log.entries.end(), [](const std::string& e) { return e.rfind("mania", 0) == 0; }), 0);
  EXPECT_EQ(std::count_if(log.entries.begin(), log.entries.end(), [](const std::string& e) { return e.rfind("end", 0) == 0; }), 0);
}

TEST_F(GameEngineTest, TheThirdHitInARowIsTheFirstToShowTheCombo) {
  Setup({{1, 0, 1.0f}, {2, 1, 1.5f}, {3, 2, 2.0f}, {4, 0, 2.5f}}, 10);
  session->SpeedSliderValue = 0;  // 5 units per second: the window opens half a second early
  Build();
  EventLog log(Engine());
  StartPlaying();
  ASSERT_FLOAT_EQ(stage.inputChecker->ForwardOffsetTime(), 0.5f);
  for (int note = 0; note < 4; ++note) {
    if (note == 2) {
      // This is the exact early edge: the note is at 2.0 s and the window is 0.5 s. The hit is
      // worth 25 instead of 100.
      stage.musicPlayer->SetTime(1.5f);  // half a second early: a good hit
    } else {
      RunToClock(1.0f + 0.5f * static_cast<float>(note));
    }
    stage.uiInput->ButtonPressDown(note % 3);
  }
  std::vector<std::string> combos;
  for (const auto& e : log.entries)
    if (e.rfind("combo", 0) == 0) combos.push_back(e);
  // The second number tells the kind of hit: 1 for the early one, 0 for the one on time. The first
  // two hits raise no combo event.
  EXPECT_EQ(combos, (std::vector<std::string>{"combo 3 1", "combo 4 0"}));
  EXPECT_EQ(Engine().Score(), 100 + 100 + 25 + 100);
}

TEST_F(GameEngineTest, ARestartPutsEverythingBackInOrderWithoutReloadingTheChart) {
  Setup({{1, 0, 1.0f}, {2, 1, 1.5f, "Star"}, {3, 2, 3.0f}}, 10);
  Build();
  StartPlaying();
  RunToClock(1.0f);
  stage.uiInput->ButtonPressDown(0);
  MissPresses(3);
  // Moved away from 1 so that the check after the reset shows it was put back.
  Platform::Time::SetTimeScale(1.5f);
  const auto track = Engine().Track();
  EventLog log(Engine());
  std::vector<float> charge;
  log.bag += Engine().specialModeController().OnValueChange.Subscribe([&](float v) { charge.push_back(v); });
  Engine()._Reset();
  // The log starts after the presses, so this miss event comes from the reset itself; the miss
  // count is still 0 afterwards.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"miss", "mania 100", "progress 0", "score 0", "reset"}));
  EXPECT_EQ(charge, std::vector<float>{0.0f});
  EXPECT_EQ(Engine().ActualState(), GameState::INIT_COUNTING);
  EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1);
  // The reset puts the camera three seconds of scrolling below the start, at -24. The next frame
  // sets it from the clock again, which is at 0.
  EXPECT_FLOAT_EQ(stage.camToMove->transform().localPosition.y, -3 * 8.0f);
  EXPECT_FALSE(stage.musicPlayer->IsPlaying());
  EXPECT_FLOAT_EQ(stage.musicPlayer->time(), 0);
  EXPECT_EQ(Engine().NotesMisses(), 0);
  EXPECT_EQ(Engine().Score(), 0);
  EXPECT_EQ(Engine().comboCountContainer()->GetBestCombo(), 0);
  // The same track object, and a play counter still at 1, show that the restart did not go through
  // loading again.
  EXPECT_EQ(Engine().Track(), track);
  EXPECT_EQ(save->PlayerValues().playCounter, 1);
  Frames(1);
  EXPECT_FLOAT_EQ(stage.camToMove->transform().localPosition.y, 0);
  EXPECT_EQ(Engine().notesSpawner().notesUsed().size(), 3u);
}

TEST_F(GameEngineTest, TheFirstRunTutorialTakesItsSpeedDifficultyAndLifeFromTheRemoteValues) {
  struct Case {
    bool remoteTutorial;
    int songsFinished;
    bool tutorial;
  };
  // The save is on its first run in all three cases, so the tutorial also needs the remote switch
  // and no finished song.
  for (const Case& c : {Case{true, 0, true}, Case{true, 1, false}, Case{false, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.remoteTutorial) + " " + std::to_string(c.songsFinished));
    TearDown();
    SetUp();
    KovoTesting::FakeRemoteConfig remote;
    remote.values["go_direct_to_tutorial"] = c.remoteTutorial ? "true" : "false";
    Platform::Prefs::SetInt("SongsFinished", c.songsFinished);
    std::string chart = ChartJson({{1, 0, 1.0f}}, "Hard");
    // Swaps the chart's closing brackets for a second, empty difficulty. The number of notes then
    // tells which one was loaded: one for Hard, none for Medium.
    chart.replace(chart.rfind("]}]}"), 4, "]}, {\"name\": \"Medium\", \"arrStrings\": []}]}");
    SetupChart(chart, 10);
    save->PlayerValues().firstRun = true;
    Build();
    // Read before StartGame: tutorial, speed and life are already settled once the stage is built.
    EXPECT_EQ(Engine().isPlayingTutorial, c.tutorial);
    EXPECT_FLOAT_EQ(Engine().UnitsPerSecond(), c.tutorial ? 3.0f : 8.0f);
    EXPECT_EQ(Engine().InfiniteLife(), c.tutorial);
    StartGame();
    EXPECT_EQ(Engine().actualDifficulty,
              c.tutorial ? Engine::SongsData::Difficulties::Hard : Engine::SongsData::Difficulties::Medium);
    EXPECT_EQ(Engine().notesSpawner().notesUsed().size(), c.tutorial ? 1u : 0u);
  }
}

TEST_F(GameEngineTest, WithoutASaveFileThePlayerIsNewAndHasNoCoinsForAContinue) {
  Setup({{1, 0, 5.0f}}, 10, /*withSaveData=*/false);
  Build();
  EventLog log(Engine());
  StartPlaying();
  MissPresses(25);
  // Without a save the player counts as having too few coins, so the first end offers coins and
  // the second is the loss.
  EXPECT_EQ(log.entries.back(), "end 3");
  Engine().Pause();
  Engine().Resume();
  MissPresses(1);
  EXPECT_EQ(log.entries.back(), "end 1");
}

TEST_F(GameEngineTest, NotesMissedTogetherAsTheMeterEmptiesEndTheGameOnce) {
  struct Case {
    const char* name;
    int coins;
    bool offerMade;  // the coin offer was already made in this play
    EndGameStates end;
  };
  // Ten coins are the least that buy a continue, so 9 and 10 test both sides of the limit.
  const Case cases[] = {{"enough coins for a continue", 10, false, EndGameStates::CONTINUE},
                        {"too few coins", 9, false, EndGameStates::OFFER_COINS},
                        {"too few coins, offer already made", 9, true, EndGameStates::LOSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Three notes at one time, one per lane, all left unplayed.
    Setup({{1, 0, 2.0f}, {2, 1, 2.0f}, {3, 2, 2.0f}, {4, 0, 2.0f, "Large", 1.0f}}, 20, true, c.coins);
    Build();
    StartPlaying();
    Frames(2);
    Engine().offerAdShowed = c.offerMade;
    MissPresses(24);
    ASSERT_EQ(Engine().Mania(), 4);  // the first of the four misses empties the meter
    std::vector<EndGameStates> ends;
    Platform::Subscription s = Engine().OnGameEnd.Subscribe([&](EndGameStates e) { ends.push_back(e); });
    // Runs to the edge of the miss window and one frame beyond, so that all four notes are
    // overdue.
    RunToClock(2.0f + stage.inputChecker->MissOffsetTime());
    Frames(1);
    EXPECT_EQ(ends, std::vector<EndGameStates>{c.end});
    // Every note of the pass is still a miss (they count against the hit rate of a continued play).
    EXPECT_EQ(Engine().NotesMisses(), 24 + 4);
    for (int id = 1; id <= 4; ++id) EXPECT_TRUE(Engine().notesSpawner().GetNote(id)->isMissed) << id;
    EXPECT_EQ(Engine().Mania(), 0);
    // No HUD pauses here: play goes on, and misses before it resumes decide nothing more.
    MissPresses(3);
    Frames(30);
    EXPECT_EQ(ends.size(), 1u);
  }
}

TEST_F(GameEngineTest, AChartWithoutTheSelectedDifficultyCannotStart) {
  SetupChart(ChartJson({{1, 0, 1.0f}}, "Easy"), 10);
  Build();
  EXPECT_THROW(Engine().StartGame(), std::out_of_range);
  // A number that is no difficulty fails in the same way as one the chart lacks.
  session->selectedDifficulty = 7;
  EXPECT_THROW(Engine().StartGame(), std::out_of_range);
}

TEST_F(GameEngineTest, ALocalSongPlaysTheNotesOfTheChartGenerator) {
  Setup({{1, 0, 1.0f}}, 12);
  session->gameType = GameTypes::Local;
  // Declared before the generator, which keeps a pointer to it, so the list outlives its user.
  Engine::SongsData::DifficultyNotes generated;
  Engine::SongsData::NoteInfo note;
  note.id = 40;
  note.stringPos = 2;
  note.time = 2.0f;
  generated.AddNote(note);
  KovoTesting::FakeLocalSongChart generator;
  generator.notes = &generated;
  generator.starNotes = 5;
  Build();
  StartGame();
  EXPECT_EQ(Engine().Track(), nullptr);
  EXPECT_EQ(Engine().specialModeController().CantStarNotes(), 5);
  EXPECT_FLOAT_EQ(Engine().specialModeController().TimeLastStarNote(), 12.0f);
  ASSERT_EQ(Engine().notesSpawner().notesUsed().size(), 1u);
  // Id 40 is the generator's note; the chart's own note has id 1 and must not appear.
  EXPECT_EQ(Engine().notesSpawner().notesUsed()[0]->noteInfo->id, 40);
  // The generator's list grows while the song plays.
  note.id = 41;
  note.time = 8.0f;
  // Added after the start, so the engine has to go on reading the generator's list; a copy taken
  // in StartGame would lack note 41.
  generated.AddNote(note);
  Engine().StartPlay();
  RunToClock(3.1f);
  EXPECT_NE(Engine().notesSpawner().GetNote(41), nullptr);
}

TEST_F(GameEngineTest, TheDeveloperWinWritesFixedResults) {
  Setup({{1, 0, 1.0f}}, 10);
  Build();
  EventLog log(Engine());
  // Called without StartGame: the results are fixed values and need no notes or play.
  Engine().WIN();
  EXPECT_EQ(log.entries, std::vector<std::string>{"end 0"});
  EXPECT_EQ(session->Hitrate, 100);
  EXPECT_EQ(session->songWinScore, 10000);
  EXPECT_EQ(session->songWinStars, 3);
  EXPECT_EQ(session->songWinCoins, 6);
  EXPECT_EQ(session->MaxCombo, 123);
}

TEST_F(GameEngineTest, ScreensExactlyAsWideAsTheTwoTallPhonesGetAWiderView) {
  std::string error;
  Platform::RenderDeviceOptions device;
  device.headless = true;
  device.width = 1242;
  device.height = 2208;
  // Must exist before Build, so that the camera takes its pixel width from this device.
  auto renderDevice = Platform::RenderDevice::Create(device, error);
  ASSERT_NE(renderDevice, nullptr) << error;
  Setup({{1, 0, 1.0f}}, 10);
  Build();
  EXPECT_EQ(stage.camera->PixelWidth(), 1242);
  EXPECT_FLOAT_EQ(stage.camera->fieldOfView, 79.6f);
  // The world belongs to the fixture and would outlive the local render device, so it is released
  // first.
  world.reset();
}

TEST_F(GameEngineTest, DestroyingTheEngineStopsTheMusicAndRestoresTheTimeScale) {
  Setup({{1, 0, 5.0f}}, 10);
  Build();
  StartPlaying();
  Platform::Time::SetTimeScale(2);
  Frames(2);
  // The checks wait for one more frame and then use instance(), since Engine() would refer to the
  // destroyed object.
  Platform::GameObject::Destroy(&Engine().gameObject());
  Frames(1);
  EXPECT_EQ(GameEngine::instance(), nullptr);
  EXPECT_FALSE(stage.musicPlayer->IsPlaying());
  EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1);
}

}  // namespace
}  // namespace Kovo::Testing
