// Note spawning, pooling and chain linking on the gameplay stage, and the frets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/gameplay/frets_spawner.h"
#include "engine/gameplay/game_ui_input.h"
#include "engine/gameplay/note_connected.h"
#include "engine/gameplay/note_large.h"
#include "engine/gameplay/notes_spawner.h"
#include "platform/render/sprite_renderer.h"
#include "tests/common/connection_fakes.h"
#include "tests/engine/gameplay_fixture.h"

namespace Kovo::Testing {
namespace {

using Engine::VisibleObjects::NoteBaseScript;
using Engine::VisibleObjects::NoteConnected;
using Engine::VisibleObjects::NoteLarge;

// Runs the spawner inside a fully built gameplay stage and checks its live views from outside.
// Setup loads the chart and session, Build creates the stage, and StartGame runs the first frame,
// in which the opening notes appear; only then can a test look views up by id. StartPlay lets the
// song clock run, which brings in later notes and retires passed ones. The helpers read the list
// of live views in its own order, so comparing them checks spawn order as well as content.
class NotesSpawnerTest : public GameplaySandbox {
 protected:
  // Goes through stage.engine, so it can be called only after Build.
  NotesSpawner& Spawner() { return stage.engine->notesSpawner(); }
  std::vector<int> LiveIds() {
    std::vector<int> ids;
    for (const NoteBaseScript* view : Spawner().notesUsed()) ids.push_back(view->noteInfo->id);
    return ids;
  }
  std::vector<std::string> LiveNames() {
    std::vector<std::string> names;
    for (const NoteBaseScript* view : Spawner().notesUsed()) names.push_back(view->gameObject().Name());
    return names;
  }
};

// With the clock at 0 the look-ahead reaches 5.0, and a note exactly on that edge is included:
// 0.5, 1.0 and both notes at 5.0 appear, while 6.0 and 9.5 wait. Notes 7 and 3 share a time, and 7
// comes first because it is written first, although its id is higher.
TEST_F(NotesSpawnerTest, TheCountDownSpawnsTheFirstFiveSecondsAndEqualTimesKeepTheirFileOrder) {
  Setup({{1, 0, 1.0f}, {7, 2, 5.0f}, {3, 0, 5.0f}, {4, 1, 6.0f}, {5, 2, 9.5f}, {2, 1, 0.5f}}, 20);
  Build();
  StartGame();
  EXPECT_EQ(LiveIds(), (std::vector<int>{2, 1, 7, 3}));
  EXPECT_EQ(LiveNames(), (std::vector<std::string>{"Note - 1", "Note - 2", "Note - 3", "Note - 4"}));
  Frames(30);  // the count-down keeps the clock at 0: nothing more comes
  EXPECT_EQ(Spawner().notesUsed().size(), 4u);

  // Views stand on their string at the height of their time.
  const NoteBaseScript* seven = Spawner().GetNote(7);
  ASSERT_NE(seven, nullptr);
  EXPECT_FLOAT_EQ(seven->transform().localPosition.x, GameplayStageLayout::kStringX[2]);
  EXPECT_FLOAT_EQ(seven->transform().localPosition.y, 8.0f * 5.0f);

  stage.engine->StartPlay();
  // The look-ahead now ends at 6.0, which admits note 4. At clock 4.5 it ends at 9.5 and admits
  // note 5, the sixth and last.
  RunToClock(1.0f);
  EXPECT_EQ(LiveIds(), (std::vector<int>{2, 1, 7, 3, 4}));
  RunToClock(4.5f);
  EXPECT_EQ(Spawner().LastNotePuted(), 6);
  EXPECT_EQ(Spawner().GetNote(5)->gameObject().Name(), "Note - 6");
}

// The reset empties the live list and puts the chart position back to 0, but not the name counter,
// so the same three notes return as 4, 5 and 6.
TEST_F(NotesSpawnerTest, ARestartFreesEveryViewAndNamesGoOnCounting) {
  Setup({{1, 0, 1.0f}, {2, 1, 2.0f}, {3, 2, 3.0f}}, 20);
  Build();
  StartPlaying();
  RunToClock(2.0f);
  stage.engine->_Reset();
  EXPECT_TRUE(Spawner().notesUsed().empty());
  EXPECT_EQ(Spawner().LastNotePuted(), 0);
  Frames(1);
  EXPECT_EQ(LiveNames(), (std::vector<std::string>{"Note - 4", "Note - 5", "Note - 6"}));
  // A view taken from the pool may have served in the run before, so its state flags must be
  // cleared and its object switched on again before it is shown.
  for (const NoteBaseScript* view : Spawner().notesUsed()) {
    EXPECT_FALSE(view->isTouched || view->isMissed || view->isMarkToDestroy);
    EXPECT_TRUE(view->gameObject().ActiveInHierarchy());
  }
}

// The 120 notes run from 1.0 to 60.5 at half-second steps. Autoplay plays them through to the win,
// so views are taken and given back over the whole song.
TEST_F(NotesSpawnerTest, ViewsAreReusedSoThePoolsGrowOnlyToTheMostLiveAtOnce) {
  std::vector<ChartNote> notes;
  for (int i = 0; i < 120; ++i) notes.push_back({i + 1, i % 3, 1.0f + 0.5f * static_cast<float>(i)});
  Setup(notes, 70);
  GameplayStageOptions options;
  options.autoplay = true;
  Build(options);
  StartPlaying();
  std::set<const NoteBaseScript*> views;
  size_t mostLive = 0;
  // The condition is evaluated before each frame, which makes it a sampler too: it gathers each
  // distinct view address and the highest live count.
  ASSERT_TRUE(RunUntil([&] {
    for (const NoteBaseScript* view : Spawner().notesUsed()) views.insert(view);
    mostLive = std::max(mostLive, Spawner().notesUsed().size());
    return stage.engine->ActualState() == GameEngine::GameState::WON;
  }));
  EXPECT_EQ(Spawner().count(), 120);
  // Five seconds ahead, about two behind (the removal delay) at two notes per second.
  EXPECT_LE(mostLive, 16u);
  // The live count is sampled only between frames, so the bound leaves room for one more view than
  // was seen.
  EXPECT_LE(Spawner().PoolSizeNormal(), mostLive + 1);
  // Equality means that each pooled view was live at some point and that none was replaced by a
  // new object at another address.
  EXPECT_EQ(views.size(), Spawner().PoolSizeNormal());
  // The chart has no hold or chain notes, yet each of these pools holds one view.
  EXPECT_EQ(Spawner().PoolSizeLarge(), 1u);
  EXPECT_EQ(Spawner().PoolSizeConnected(), 1u);
}

TEST_F(NotesSpawnerTest, PassedViewsGoBackToTheirPoolAfterTheRemovalDelay) {
  Setup({{1, 0, 1.0f}, {2, 0, 12.0f}}, 20);
  Build();
  StartPlaying();
  // The pointer stays usable after the note is gone, because the view returns to its pool instead
  // of being destroyed.
  const NoteBaseScript* first = Spawner().GetNote(1);
  ASSERT_NE(first, nullptr);
  // Missed once the clock is past its time by the miss window; removed two seconds later.
  RunUntil([&] { return first->isMarkToDestroy; });
  const float marked = stage.musicPlayer->time();
  // The tolerance is just over one frame (1/60 is about 0.0167), as the clock can pass the limit
  // by up to that much.
  EXPECT_NEAR(marked, 1.0f + stage.inputChecker->MissOffsetTime(), 0.02f);
  EXPECT_TRUE(first->isMissed);
  RunUntil([&] { return Spawner().GetNote(1) == nullptr; });
  EXPECT_NEAR(stage.musicPlayer->time() - marked, 2.0f, 0.02f);
  // Note 2 enters only at clock 7, so nothing has taken the view again by now and it is still
  // switched off.
  EXPECT_FALSE(first->gameObject().ActiveSelf());
}

TEST_F(NotesSpawnerTest, ChainViewsLinkOnceBothEndsAreLiveAndTheConnectorReachesTheChild) {
  // 1 -> 2 -> 3 across the strings; 3's child lies straight to the left of it; 10 names a note that does
  // not exist.
  Setup({{1, 0, 1.0f, "Connected", 0, 2},
         {2, 1, 2.0f, "Node", 0, 3},
         {3, 2, 7.0f, "Node", 0, 4},
         {4, 0, 7.0f, "Node"},
         {9, 1, 3.0f, "Connected", 0, 10}},
        20);
  Build();
  StartGame();
  // The cast gives null both for a note that is not live and for a view of another kind, so the
  // assertion below covers both.
  auto* one = dynamic_cast<NoteConnected*>(Spawner().GetNote(1));
  auto* two = dynamic_cast<NoteConnected*>(Spawner().GetNote(2));
  auto* nine = dynamic_cast<NoteConnected*>(Spawner().GetNote(9));
  ASSERT_TRUE(one && two && nine);
  EXPECT_EQ(Spawner().GetNote(3), nullptr);  // beyond the look-ahead
  EXPECT_TRUE(one->ConnectionSetedUp);
  EXPECT_EQ(one->child(), two);
  EXPECT_EQ(one->parent(), nullptr);
  EXPECT_FALSE(two->ConnectionSetedUp);  // its child is not live yet
  EXPECT_FALSE(nine->ConnectionSetedUp);
  EXPECT_FALSE(nine->connector->ActiveSelf());

  // The connector runs from the view to its child: turned by the angle minus 90 degrees, as long as the
  // distance, and masked.
  const Platform::Vector3 from = one->transform().Position(), to = two->transform().Position();
  const Platform::Transform& connector = one->connector->transform();
  EXPECT_TRUE(one->connector->ActiveInHierarchy());
  EXPECT_NEAR(connector.localScale.y, (to - from).Length(), 1e-4);
  const float angle = connector.localEulerAngles.z * Platform::kDegreesToRadians;
  // At zero rotation the connector points along +y, and turning it by z moves that direction to
  // (-sin z, cos z). A child straight above has an angle of 90 degrees, hence rotation 0 and
  // direction (0, 1). The y scale is the length, so this point is the far end.
  const Platform::Vector3 tip = connector.Position() + Platform::Vector3{-std::sin(angle), std::cos(angle), 0} * connector.localScale.y;
  EXPECT_NEAR(tip.x, to.x, 1e-3);
  EXPECT_NEAR(tip.y, to.y, 1e-3);
  EXPECT_EQ(one->ConnectorRenderer()->maskInteraction, Platform::SpriteMaskInteraction::VisibleOutsideMask);
  // The first note of a chain keeps its string's head; later ones show the node head.
  EXPECT_EQ(one->sprRendererNote->sprite, session->sprNotes[0]);

  stage.engine->StartPlay();
  // The look-ahead now reaches 7.1, so notes 3 and 4 are live and the link left open at 2 can be
  // made. Note 1 is still live too, as views stay for two seconds after a miss, so it can be
  // checked as the parent.
  RunToClock(2.1f);
  auto* three = dynamic_cast<NoteConnected*>(Spawner().GetNote(3));
  auto* four = dynamic_cast<NoteConnected*>(Spawner().GetNote(4));
  ASSERT_TRUE(three && four);
  EXPECT_TRUE(two->ConnectionSetedUp);
  EXPECT_EQ(two->parent(), one);
  EXPECT_EQ(two->child(), three);
  EXPECT_EQ(two->sprRendererNote->sprite, two->sprNode);
  EXPECT_EQ(three->ConnectorRenderer()->maskInteraction, Platform::SpriteMaskInteraction::None);  // 180 degrees
  EXPECT_EQ(four->parent(), three);
  // Note 4 ends the chain: it has a parent but no child to draw a connector to.
  EXPECT_FALSE(four->connector->ActiveSelf());
  EXPECT_FALSE(nine->ConnectionSetedUp);
}

TEST_F(NotesSpawnerTest, HoldLinesAndConnectorsAreDrawnFromTheirNoteToWhereTheyEnd) {
  Setup({{1, 0, 1.0f, "Large", 1.5f}, {2, 1, 2.0f, "Connected", 0, 3}, {3, 2, 3.0f, "Node"}}, 10);
  Build();
  StartGame();
  auto* hold = dynamic_cast<NoteLarge*>(Spawner().GetNote(1));
  auto* chain = dynamic_cast<NoteConnected*>(Spawner().GetNote(2));
  ASSERT_TRUE(hold && chain);
  // The drawn corners, bottom-left, top-left, top-right, bottom-right.
  std::array<Platform::Vector3, 4> line{}, connector{};
  ASSERT_TRUE(hold->LineRenderer()->WorldCorners(line));
  ASSERT_TRUE(chain->ConnectorRenderer()->WorldCorners(connector));
  const float x0 = GameplayStageLayout::kStringX[0];
  // Corners 0 and 3 are the two ends of the bottom edge, so their mean is the centre of the line
  // whatever its width.
  EXPECT_NEAR((line[0].x + line[3].x) / 2, x0, 1e-4);
  EXPECT_NEAR(line[0].y, 8.0f * 1.0f, 1e-4);
  // The hold ends at 1.0 + 1.5 = 2.5 seconds, which is a height of 20 at 8 units per second.
  EXPECT_NEAR(line[1].y, 8.0f * 2.5f, 1e-3);
  const Platform::Vector3 from = chain->transform().Position(), to = Spawner().GetNote(3)->transform().Position();
  // The midpoints of the two short edges give the connector's axis, independent of its width and
  // of how it is turned.
  const Platform::Vector3 base = (connector[0] + connector[3]) * 0.5f, tip = (connector[1] + connector[2]) * 0.5f;
  EXPECT_NEAR(base.x, from.x, 1e-3);
  EXPECT_NEAR(base.y, from.y, 1e-3);
  EXPECT_NEAR(tip.x, to.x, 1e-3);
  EXPECT_NEAR(tip.y, to.y, 1e-3);
}

TEST_F(NotesSpawnerTest, OnlyNotesThatStartAChainOrStandAlonePulseAtTheButtons) {
  Setup({{1, 0, 1.0f, "Connected", 0, 2}, {2, 0, 1.5f, "Node"}, {3, 1, 1.2f}}, 20);
  Build();
  StartPlaying();
  // All three note times have passed by 1.6, so a missing pulse on note 2 comes from its place in
  // the chain and not from being early.
  RunToClock(1.6f);
  EXPECT_TRUE(Spawner().GetNote(1)->isAnimActiveTouchArea);
  EXPECT_TRUE(Spawner().GetNote(3)->isAnimActiveTouchArea);
  EXPECT_FALSE(Spawner().GetNote(2)->isAnimActiveTouchArea);
}

TEST_F(NotesSpawnerTest, AWaitingViewSleepsAndStillPulsesInTheFrameItsNoteReachesTheButtons) {
  Setup({{1, 0, 1.0f}, {2, 1, 2.37f}, {3, 2, 4.9f, "Large", 0.5f}, {4, 0, 3.3f, "Connected", 0, 5},
         {5, 1, 3.6f, "Node"}},
        20);
  Build();
  StartPlaying();
  const float lead = stage.inputChecker->AnimationOverButtonTime();
  for (int id : {2, 3, 4, 5}) EXPECT_FALSE(Spawner().GetNote(id)->IsUpdating()) << id;
  // Only views near the buttons are visited each frame.
  const size_t updatingAtStart = world->UpdatingCount();
  std::map<int, float> pulseClock, clockBefore;
  float previous = stage.musicPlayer->time();
  ASSERT_TRUE(RunUntil([&] {
    const float now = stage.musicPlayer->time();
    for (int id : {1, 2, 3, 4}) {
      const NoteBaseScript* view = Spawner().GetNote(id);
      if (view && view->isAnimActiveTouchArea && !pulseClock.count(id)) {
        pulseClock[id] = now;
        clockBefore[id] = previous;
      }
    }
    previous = now;
    return pulseClock.size() == 4;
  }));
  for (auto [id, time] : std::vector<std::pair<int, float>>{{1, 1.0f}, {2, 2.37f}, {3, 4.9f}, {4, 3.3f}}) {
    SCOPED_TRACE(id);
    // The frame an awake view would have started its pulse in: the first whose clock reaches it.
    EXPECT_GE(pulseClock[id], time - lead);
    EXPECT_LT(clockBefore[id], time - lead);
  }
  EXPECT_LT(updatingAtStart, world->ComponentCount());
}

TEST_F(NotesSpawnerTest, WorkGivenToASleepingViewWakesIt) {
  using Wake = void (*)(NoteBaseScript&);
  const std::vector<std::pair<const char*, Wake>> cases = {
      {"touched early", [](NoteBaseScript& view) { view.MarkAsTouched(); }},
      {"ordered removed", [](NoteBaseScript& view) { view.MarkToDestroy(); }},
      {"released", [](NoteBaseScript& view) { view.ReleaseNote(); }},
  };
  for (const auto& [name, wake] : cases) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    Setup({{1, 0, 4.0f, "Large", 0.5f}}, 10);
    Build();
    StartPlaying();
    NoteBaseScript* view = Spawner().GetNote(1);
    ASSERT_TRUE(view && !view->IsUpdating());
    wake(*view);
    EXPECT_TRUE(view->IsUpdating());
  }
}

TEST_F(NotesSpawnerTest, ASleepingViewOrderedRemovedGoesBackToItsPoolOnTime) {
  // The later id-1 view is ordered removed with the first, long before its own note nears the buttons.
  Setup({{1, 0, 1.0f}, {1, 1, 4.8f}}, 10);
  Build();
  StartPlaying();
  RunToClock(1.0f + stage.inputChecker->MissOffsetTime() + 2.1f);
  EXPECT_TRUE(Spawner().notesUsed().empty());
}

TEST_F(NotesSpawnerTest, WithEffectsOffATouchedHeadVanishesAtOnceAndHoldLinesDoNotBlink) {
  for (bool effects : {true, false}) {
    SCOPED_TRACE(effects ? "effects on" : "effects off");
    // The framework has already called SetUp once, so each pass takes that world down and starts a
    // new one. The last pass is left for the framework's own TearDown.
    TearDown();
    SetUp();
    Setup({{1, 0, 1.0f}, {2, 1, 1.0f, "Large", 1.0f}}, 10);
    // Setup creates a new SaveData on each pass, so the setting has to be written after it.
    save->PlayerValues().effectsEnabled = effects;
    Build();
    StartPlaying();
    RunToClock(1.0f);
    stage.uiInput->ButtonPressDown(0);
    stage.uiInput->ButtonPressDown(1);
    auto* tap = Spawner().GetNote(1);
    auto* hold = dynamic_cast<NoteLarge*>(Spawner().GetNote(2));
    ASSERT_TRUE(tap && hold && tap->isTouched && hold->isTouched);
    // Checked before any frame runs: with effects off the scale is already 0, with effects on it
    // is not yet.
    EXPECT_EQ(tap->imgNote->transform().localScale.x == 0, !effects);
    Frames(3);
    EXPECT_EQ(tap->imgNote->transform().localScale.x, 0);  // with effects it shrank on the next frame
    EXPECT_EQ(hold->LineRenderer()->color.a != 1.0f, effects);
    // This can fail only in the pass with effects off, where the hold must not pulse.
    EXPECT_FALSE(hold->isAnimActiveTouchArea && !effects);
  }
}

// Type names are case-sensitive: "Large" is a hold, "large" is unknown. The notes around it still
// spawn, and the single error after eleven frames shows that it is reported once, not on every
// frame.
TEST_F(NotesSpawnerTest, ANoteOfAnUnknownTypeIsReportedAndSkipped) {
  Setup({{1, 0, 1.0f}, {2, 1, 1.5f, "large"}, {3, 2, 2.0f}}, 10);
  Build();
  StartGame();
  Frames(10);
  EXPECT_EQ(LiveIds(), (std::vector<int>{1, 3}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'large' is not a note type"), std::string::npos) << errors[0];
}

TEST_F(NotesSpawnerTest, QueriesFindLiveViewsByStringTimeAndState) {
  Setup({{1, 0, 1.0f}, {2, 0, 1.2f}, {3, 1, 1.1f}, {4, 0, 2.0f}}, 10);
  Build();
  StartGame();
  auto ids = [](const std::vector<NoteBaseScript*>& views) {
    std::vector<int> result;
    for (const NoteBaseScript* v : views) result.push_back(v->noteInfo->id);
    return result;
  };
  // The arguments are time, string, and the margins around the time. The window is 1.0 to 1.2 with
  // both edges included, so notes 1 and 2 match. The overload without a string also finds note 3.
  EXPECT_EQ(ids(Spawner().GetNoteBetweenTime(1.1f, 0, 0.1f, 0.1f)), (std::vector<int>{1, 2}));
  // Spawn order is time order.
  EXPECT_EQ(ids(Spawner().GetNoteBetweenTime(1.1f, 0.1f, 0.1f)), (std::vector<int>{1, 3, 2}));
  // The limit itself is excluded, so note 4 at 2.0 is left out.
  EXPECT_EQ(ids(Spawner().GetNotesBeforeTime(2.0f)), (std::vector<int>{1, 3, 2}));
  // A touched view stays live, but the window queries pass over it, which leaves note 2 as the one
  // match.
  Spawner().GetNote(1)->isTouched = true;
  EXPECT_EQ(ids(Spawner().GetNoteBetweenTime(1.1f, 0, 0.1f, 0.1f)), (std::vector<int>{2}));
  EXPECT_EQ(Spawner().FindNoteBetweenTime(1.1f, 0, 0.1f, 0.1f)->noteInfo->id, 2);
  EXPECT_EQ(Spawner().GetNote(99), nullptr);
}

// The press search goes through per-lane indexes; it must still give the first live, untouched view in
// spawn order inside the window, as a walk over every live view does, while views are touched and freed.
TEST_F(NotesSpawnerTest, ThePressSearchFindsWhatAWalkOverTheLiveViewsFinds) {
  std::vector<ChartNote> notes;
  for (int i = 0; i < 60; ++i) notes.push_back({i + 1, (i * 7) % 3, 1.0f + static_cast<float>(i / 2) * 0.05f});
  Setup(notes, 12);
  Build();
  StartGame();
  stage.engine->StartPlay();
  auto walk = [&](float time, int lane, float back, float forward) -> NoteBaseScript* {
    for (NoteBaseScript* view : Spawner().notesUsed()) {
      const auto* note = view->noteInfo;
      if (note && !view->isTouched && note->stringPos == lane && note->time >= time - back &&
          note->time <= time + forward)
        return view;
    }
    return nullptr;
  };
  int checked = 0, found = 0;
  for (float clock = 0.5f; clock < 6.0f; clock += 0.25f) {
    RunToClock(clock);
    for (int lane = 0; lane < 3; ++lane) {
      for (float back : {0.0f, 0.1f, 0.4f}) {
        NoteBaseScript* expected = walk(clock, lane, back, 0.2f);
        EXPECT_EQ(Spawner().FindNoteBetweenTime(clock, lane, back, 0.2f), expected) << clock << " " << lane;
        ++checked;
        if (expected) ++found;
      }
      // Touch the first view of the lane now and then, as a press would.
      if (NoteBaseScript* view = walk(clock, lane, 0.1f, 0.2f); view && lane != 1) view->isTouched = true;
    }
  }
  EXPECT_GT(found, checked / 4);
  EXPECT_EQ(Spawner().FindNoteBetweenTime(3.0f, 3, 5.0f, 5.0f), nullptr);  // no such string
}

// A chart generator's notes need not be in time order: the first view in spawn order inside the window is
// still the one a press takes, not the earliest in time.
TEST_F(NotesSpawnerTest, NotesOutOfTimeOrderAreSearchedInSpawnOrder) {
  Setup({{1, 0, 1.0f}}, 12);
  session->gameType = GameTypes::Local;
  Engine::SongsData::DifficultyNotes generated;
  for (auto [id, time] : {std::pair{1, 2.0f}, {2, 1.0f}, {3, 1.5f}}) {
    Engine::SongsData::NoteInfo note;
    note.id = id;
    note.time = time;
    generated.AddNote(note);
  }
  KovoTesting::FakeLocalSongChart generator;
  generator.notes = &generated;
  Build();
  StartGame();
  ASSERT_EQ(Spawner().notesUsed().size(), 3u);
  EXPECT_EQ(Spawner().FindNoteBetweenTime(1.0f, 0, 0.1f, 1.5f)->noteInfo->id, 1);
  EXPECT_EQ(Spawner().FindNoteBetweenTime(1.0f, 0, 0.1f, 0.6f)->noteInfo->id, 2);
  auto ids = [](const std::vector<NoteBaseScript*>& views) {
    std::vector<int> result;
    for (const NoteBaseScript* v : views) result.push_back(v->noteInfo->id);
    return result;
  };
  EXPECT_EQ(ids(Spawner().GetNotesBeforeTime(1.6f)), (std::vector<int>{2, 3}));
}

// Removal orders go to the views of the note's id through the spawner, not to a listener per view: an
// order would otherwise cost a call on every view ever made. Views of a repeated id all go, as they did.
TEST_F(NotesSpawnerTest, ARemovalOrderReachesEveryLiveViewOfTheIdAndNoOtherWithoutAListenerPerView) {
  Setup({{5, 0, 1.0f}, {6, 1, 1.0f}, {5, 2, 3.0f}, {7, 1, 3.0f}}, 12);
  Build();
  StartGame();
  ASSERT_EQ(Spawner().notesUsed().size(), 4u);
  EXPECT_FALSE(stage.inputChecker->OnDestroyNote.HasListeners());
  stage.engine->StartPlay();
  RunToClock(1.0f + stage.inputChecker->MissOffsetTime());
  Frames(1);
  std::vector<std::pair<int, bool>> marked;
  for (const NoteBaseScript* view : Spawner().notesUsed())
    marked.push_back({view->noteInfo->id, view->isMarkToDestroy});
  // The first id-5 note passed: the later id-5 view goes with it (ids are meant to be unique).
  EXPECT_EQ(marked, (std::vector<std::pair<int, bool>>{{5, true}, {6, true}, {5, true}, {7, false}}));
  RunToClock(3.0f + stage.inputChecker->MissOffsetTime() + 2.5f);
  EXPECT_TRUE(Spawner().notesUsed().empty());
  // Views handed out again are told again.
  stage.engine->_Reset();
  Frames(1);
  ASSERT_EQ(Spawner().notesUsed().size(), 4u);
  stage.engine->StartPlay();
  RunToClock(1.0f + stage.inputChecker->MissOffsetTime());
  Frames(1);
  EXPECT_TRUE(Spawner().GetNote(6)->isMarkToDestroy);
  EXPECT_FALSE(Spawner().GetNote(7)->isMarkToDestroy);
}

TEST_F(NotesSpawnerTest, FretsLieOnePerSecondAheadOfTheClockAndAreRecycledBehindIt) {
  Setup({{1, 0, 30.0f}}, 40);
  Build();
  FretsSpawner& frets = *stage.frets;
  EXPECT_TRUE(frets.LiveFrets().empty());
  StartGame();  // OnGameStart lays the first six
  ASSERT_EQ(frets.LiveFrets().size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(frets.LiveFrets()[i]->transform().localPosition.y, 8.0f * static_cast<float>(i));
  stage.engine->StartPlay();
  RunToClock(10.0f);
  Frames(1);
  // Both counters hold the next second to handle, not the last one done: seconds 0 to 16 are laid
  // and 0 to 8 taken back, which leaves the eight frets 9 to 16 live.
  EXPECT_EQ(frets.LastSecondCreated(), 17);  // up to the clock plus six
  EXPECT_EQ(frets.LastSecondPooled(), 9);    // seconds 0 to 8 are more than two seconds behind
  EXPECT_EQ(frets.LiveFrets().front()->transform().localPosition.y, 8.0f * 9);
  const size_t made = frets.LiveFrets().size() + frets.FreeFrets();
  EXPECT_LE(made, 10u);  // recycled, not made anew
  stage.engine->_Reset();
  EXPECT_TRUE(frets.LiveFrets().empty());
  EXPECT_EQ(frets.LastSecondCreated(), 0);
  Frames(1);
  EXPECT_EQ(frets.LiveFrets().size(), 1u);  // laid again from second 0, one per frame
  EXPECT_FLOAT_EQ(frets.LiveFrets().front()->transform().localPosition.y, 0);
}

}  // namespace
}  // namespace Kovo::Testing
