/*
 * Turns lane input into touched, held, released or missed notes. A press, key or slide asks the
 * engine's spawner for a note inside the window around the judgement time, and a successful one
 * puts the view in m_NotesToCheck. A lift takes a hold or chain note out of that list, while the
 * end-of-frame pass drops taps and scores or completes holds, then counts misses and orders passed
 * views destroyed. Input methods and the frame pass go through Engine() first, because the helpers
 * use m_GameEngine unchecked. Calls to the engine or to listeners may restart the play, so both
 * passes compare _generation and stop when it has changed.
 */
#include "engine/gameplay/game_input_checker.h"

#include <algorithm>

#include "engine/gameplay/game_engine.h"
#include "engine/gameplay/note_base_script.h"
#include "engine/gameplay/note_connected.h"
#include "engine/config/tuning.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace Kovo {

using Engine::VisibleObjects::NoteConnected;

namespace {

// Notes a press may touch: taps, star notes, holds and the first note of a chain.
bool IsPressable(const Engine::SongsData::NoteInfo& note) {
  return note.isNormalNote() || note.isStarNote() || note.isLargeNote() || note.isStartConnectedNode();
}

}  // namespace

void GameInputChecker::Awake() {
  // The first checker to awake keeps the slot; a later one leaves it alone, and OnDestroy clears
  // it only for its owner.
  if (!_instance) _instance = this;
  m_NotesToCheck.reserve(32);
  _followed.reserve(32);
  _passed.reserve(256);
}

void GameInputChecker::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void GameInputChecker::Start() {
  m_GameEngine = GameEngine::instance();
  ComputeWindows();
}

// Retries what Start could not do if no engine was enabled yet, so the windows are ready before
// any judgement uses them.
GameEngine* GameInputChecker::Engine() {
  if (!m_GameEngine) m_GameEngine = GameEngine::instance();
  if (m_GameEngine && !_windowsComputed) ComputeWindows();
  return m_GameEngine;
}

void GameInputChecker::ComputeWindows() {
  // The windows are computed once, so a later change of scroll speed does not alter them.
  if (!m_GameEngine || _windowsComputed) return;
  const float unitsPerSecond = m_GameEngine->UnitsPerSecond();
  const auto& tuning = Tuning();
  // Distance over speed gives seconds: 2.5 units at 10 units per second is a window of 0.25 s.
  m_ForwardOffsetTime = _units.ForwardOffsetUnits / unitsPerSecond;
  m_MissOffsetTime = _units.MissOffsetUnits / unitsPerSecond + tuning.TimeToScaleNoteUpInButtonEffect() +
                     tuning.TimeToScaleNoteDownInButtonEffect();
  // A late press is accepted for as long as the note is not yet counted as missed. A shorter back
  // window would leave a gap in which a note could no longer be hit but was not yet a miss.
  m_BackOffsetTime = m_MissOffsetTime;
  m_DestroyOffsetTime = _units.DestroyOffsetUnits / unitsPerSecond;
  m_AnimationOverButtonTime = _units.AnimationOverButtonOffsetUnits / unitsPerSecond;
  _windowsComputed = true;
}

bool GameInputChecker::IsFollowing(int stringIndex) const {
  return std::any_of(m_NotesToCheck.begin(), m_NotesToCheck.end(), [stringIndex](const NoteView* view) {
    return view->noteInfo && view->noteInfo->stringPos == stringIndex;
  });
}

void GameInputChecker::ClearNotesToCheck() {
  m_NotesToCheck.clear();
  // Tells a pass that is still looping over its copied list that those views may be gone.
  ++_generation;
}

// Needs a view with a noteInfo and m_GameEngine set. The isTouched mark is what later keeps the
// note from being counted as missed and lets a tap leave the list.
void GameInputChecker::Touch(NoteView& view) {
  const NoteInfo& note = *view.noteInfo;
  view.isTouched = true;
  m_NotesToCheck.push_back(&view);
  m_GameEngine->RequestInitEffect(note);
  m_GameEngine->OnNotePlayed(note.stringPos, note, view.type);
  view.PlayNote();
}

const GameInputChecker::NoteInfo* GameInputChecker::InputPressDown(int index) {
  GameEngine* engine = Engine();
  if (!engine) return nullptr;
  return Press(*engine, engine->notesSpawner().FindNoteBetweenTime(engine->JudgementTime(), index, m_BackOffsetTime,
                                                                   m_ForwardOffsetTime));
}

const GameInputChecker::NoteInfo* GameInputChecker::InputKeyDown(int index) {
  GameEngine* engine = Engine();
  if (!engine) return nullptr;
  NoteView* view = engine->notesSpawner().FindNoteBetweenTime(engine->JudgementTime(), index, m_BackOffsetTime,
                                                               m_ForwardOffsetTime);
  // Only chain notes whose previous note was touched take this path; any other result, including
  // no note at all, is judged as an ordinary press.
  if (view && view->noteInfo->isNode() && FollowsTouchedChainNote(*view)) {
    Touch(*view);
    return view->noteInfo;
  }
  return Press(*engine, view);
}

const GameInputChecker::NoteInfo* GameInputChecker::Press(GameEngine& engine, NoteView* view) {
  if (!view) {
    OnPressdownMiss.Raise();
    engine.NoteMissed();
    return nullptr;
  }
  const NoteInfo& note = *view->noteInfo;
  if (IsPressable(note)) {
    Touch(*view);
    return &note;
  }
  // Chain notes after the first are taken by sliding onto them; pressing them does nothing.
  if (note.IsConnected()) return nullptr;
  // Reached by a note that is neither pressable nor part of a chain: it is reported to the caller
  // but not touched, and no miss is counted.
  return &note;
}

bool GameInputChecker::FollowsTouchedChainNote(const NoteView& view) const {
  const auto* chainView = dynamic_cast<const NoteConnected*>(&view);
  const NoteView* parent = chainView ? chainView->parent() : nullptr;
  // Links are made a frame after spawning at the latest; until then the spawner knows the parent.
  if (!parent && m_GameEngine) parent = m_GameEngine->notesSpawner().GetNote(view.noteInfo->noteParentId);
  // Tests the parent's touched mark, not its place in m_NotesToCheck, so a parent already released
  // still counts.
  return parent && parent->isTouched;
}

const GameInputChecker::NoteInfo* GameInputChecker::InputSlideIn(int index) {
  GameEngine* engine = Engine();
  if (!engine) return nullptr;
  NoteView* view = engine->notesSpawner().FindNoteBetweenTime(engine->JudgementTime(), index, m_BackOffsetTime,
                                                               m_ForwardOffsetTime);
  if (!view || !view->noteInfo->isNode()) return nullptr;
  Touch(*view);
  return view->noteInfo;
}

const GameInputChecker::NoteInfo* GameInputChecker::InputPressReleased(int index) {
  GameEngine* engine = Engine();
  if (!engine) return nullptr;
  NoteView* first = nullptr;
  int onLane = 0;
  // Walks the whole list even after a match, only to count views on the lane; the earliest touched
  // one is released.
  for (NoteView* view : m_NotesToCheck) {
    if (!view->noteInfo || view->noteInfo->stringPos != index) continue;
    if (!first) first = view;
    ++onLane;
  }
  if (onLane > 1)
    Platform::Log::Error("No deberia haber mas de una nota precionada en el carril ", index, " al mismo tiempo");
  if (!first) return nullptr;
  const NoteInfo& note = *first->noteInfo;
  // Taps are not released by a lift; the end-of-frame pass takes them out.
  if (!note.isLargeNote() && !note.IsConnected()) return nullptr;
  engine->RequestEndEffect(note);
  first->ReleaseNote();
  std::erase(m_NotesToCheck, first);
  return &note;
}

void GameInputChecker::SetLaneHeld(int index, bool held) {
  if (index >= 0 && index < kLanes) _laneHeld[static_cast<size_t>(index)] = held;
}

bool GameInputChecker::IsLaneHeld(int index) const {
  return index >= 0 && index < kLanes && _laneHeld[static_cast<size_t>(index)];
}

void GameInputChecker::ReleaseLiftedLanes() {
  for (int lane = 0; lane < kLanes; ++lane) {
    if (IsLaneHeld(lane)) continue;
    // Goes through the normal release path, so the end effect and the view's release happen as for
    // a real lift; lanes without a followed hold or chain note return null and raise nothing.
    if (const NoteInfo* note = InputPressReleased(lane)) OnReleasedOnResume.Raise(*note);
  }
}

// Returns true when the view should leave the followed list. For a hold finishing at 12.0 s, a
// frame at 11.99 scores its delta time, while one at 12.01 releases the note and scores nothing.
bool GameInputChecker::HoldStep(NoteView& view, float t) {
  const NoteInfo& note = *view.noteInfo;
  if (view.isTouched && t >= view.timeFinish()) {
    m_GameEngine->RequestEndEffect(note);
    view.ReleaseNote();
    OnLargeReleased.Raise(note);
    return true;
  }
  // Holding scores only while the song runs: a pause or the count-down gives nothing.
  if (m_GameEngine->ActualState() == GameEngine::GameState::PLAYING)
    m_GameEngine->AddNoteHit(note.stringPos, &note, Platform::Time::DeltaTime());
  return false;
}

// Decides per kind of note. Taps leave in the frame they were touched, holds when their time is
// up, and a chain note without a child as soon as it is touched. A chain note whose child is on
// the same string is timed like a hold.
bool GameInputChecker::LeavesFollowedList(NoteView& view, float t) {
  const NoteInfo& note = *view.noteInfo;
  if (note.isNormalNote() || note.isStarNote()) return view.isTouched;
  if (note.isLargeNote()) return HoldStep(view, t);
  if (note.IsConnected()) {
    const auto* chainView = dynamic_cast<NoteConnected*>(&view);
    const NoteConnected* childView = chainView ? chainView->child() : nullptr;
    if (!childView) return view.isTouched;
    // A chain that goes on on another string is held until the finger lifts.
    if (childView->noteInfo && childView->noteInfo->stringPos != note.stringPos) return false;
    return HoldStep(view, t);
  }
  return false;
}

void GameInputChecker::OnEndOfFrame() {
  GameEngine* engine = Engine();
  if (!engine) return;
  const float t = engine->JudgementTime();
  const unsigned generation = _generation;

  // 1. Followed views: holds and chains score or complete; taps of this frame leave.
  _followed.assign(m_NotesToCheck.begin(), m_NotesToCheck.end());
  for (NoteView* view : _followed) {
    if (!view->noteInfo) continue;
    const bool leaves = LeavesFollowedList(*view, t);
    if (_generation != generation) return;  // a listener restarted the play
    if (leaves) std::erase(m_NotesToCheck, view);
  }

  // Runs after the followed views are settled, so a touched tap has left m_NotesToCheck before its
  // view can be ordered destroyed.
  ProcessMissesAndRemoval(t);
}

void GameInputChecker::DestroyNote(const NoteInfo& note) {
  // The note views hear it from their spawner, which finds the views of the note's id directly.
  m_GameEngine->notesSpawner().DestroyNote(note);
  OnDestroyNote.Raise(note);
}

void GameInputChecker::ProcessMissesAndRemoval(float t) {
  const unsigned generation = _generation;
  const auto& live = m_GameEngine->notesSpawner().GetNotesBeforeTime(t + m_ForwardOffsetTime);
  // Copied because destroying notes may change the spawner's list during the loop. The range
  // reaches ahead of t, so notes that can still be hit are filtered out by the passed test.
  _passed.assign(live.begin(), live.end());
  for (NoteView* view : _passed) {
    if (!view->noteInfo) continue;
    const NoteInfo& note = *view->noteInfo;
    // With t at 10 s and a miss offset of 0.3 s, only notes earlier than 9.7 s have passed.
    const bool passed = t - m_MissOffsetTime > note.time;
    if (!passed) continue;
    // isMissed limits each view to one miss, since a long note stays live for many frames after
    // its start has passed. Chain notes after the first are not pressable, so they never count
    // here.
    if (!view->isTouched && !view->isMissed && IsPressable(note)) {
      view->isMissed = true;
      m_GameEngine->NoteMissed();
      if (_generation != generation) return;
    }
    if (note.isNormalNote() || note.isStarNote()) {
      DestroyNote(note);
    } else if (note.isLargeNote()) {
      // A long note stays until its end, not its start, is far enough behind: one finishing at 14
      // s with a destroy offset of 0.5 s goes at 14.5 s.
      if (t - m_DestroyOffsetTime >= view->timeFinish()) DestroyNote(note);
    } else if (note.isFinishConnectedNote()) {
      DestroyNote(note);
      // The whole chain goes with its last note.
      const auto* chainView = dynamic_cast<const NoteConnected*>(view);
      // Earlier chain notes match no branch when they pass, so they wait for this walk: for a
      // chain A, B, C, the passing of C destroys C, then B, then A.
      for (const NoteConnected* up = chainView ? chainView->parent() : nullptr; up; up = up->parent())
        if (up->noteInfo) DestroyNote(*up->noteInfo);
    }
    // DestroyNote raises an event whose listeners may restart the play, after which the remaining
    // copied pointers must not be used.
    if (_generation != generation) return;
  }
}

}  // namespace Kovo
