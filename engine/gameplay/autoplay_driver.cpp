/*
 * Turns the song's note list into presses, slides and lifts, sent either to the touch handlers or
 * as key events. Each frame Update finds what it needs through Bind, lifts the lanes whose notes
 * are over, then walks _next over the notes that have come due. _held and _holdUntil carry each
 * lane's state between frames, while _sentFrom and _sentTo remember the last batch, so that keys
 * caught by a pause can be sent again. A reset of the engine rewinds this state through Restart.
 */
#include "engine/gameplay/autoplay_driver.h"

#include <vector>

#include "engine/gameplay/game_engine.h"
#include "engine/gameplay/game_input_checker.h"
#include "engine/gameplay/game_ui_input.h"
#include "engine/gameplay/note_base_script.h"
#include "songs_data/difficulty_notes.h"
#include "songs_data/note_info.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"

namespace Kovo {

using Engine::SongsData::NoteInfo;

void AutoplayDriver::Start() { Bind(); }

// Retried on every Update, since the engine, the judge or the input may appear later than the
// driver. Each is looked up only while missing, so the reset handler is subscribed once.
bool AutoplayDriver::Bind() {
  if (!_engine) {
    _engine = GameEngine::instance();
    if (_engine) _gameReset = _engine->OnGameReset.Subscribe([this] { Restart(); });
  }
  if (!_checker) _checker = GameInputChecker::Instance();
  if (mode == AutoplayInput::Keys) {
    if (!_keys) _keys = Platform::InputSystem::Current();
    return _engine && _checker && _keys;
  }
  if (!input) {
    Platform::World::Current().ForEachLoadedScene([this](Platform::Scene& scene) {
      for (Platform::GameObject* root : scene.Roots())
        if (!input) input = root->GetComponentInChildren<GameUIInput>();
    });
  }
  return _engine && _checker && input;
}

void AutoplayDriver::SendKey(int lane, bool down) {
  const auto& keys = _keys->LaneKeys(lane);
  if (keys.empty()) {
    Platform::Log::Error("AutoplayDriver: lane ", lane, " has no key to play it with");
    return;
  }
  _keys->Script().Push(down ? Platform::InputEvent::KeyDown(keys.front()) : Platform::InputEvent::KeyUp(keys.front()));
}

void AutoplayDriver::Press(int lane) {
  if (_held[static_cast<size_t>(lane)]) Lift(lane);  // one finger per lane: lift before pressing again
  if (mode == AutoplayInput::Keys) SendKey(lane, true);
  else input->ButtonPressDown(lane);
  _held[static_cast<size_t>(lane)] = true;
  ++_presses;
}

void AutoplayDriver::SlideTo(int from, int to) {
  if (mode == AutoplayInput::Keys) {
    // Keys do not slide: the next lane's key goes down, and the previous one, no longer needed, comes up.
    if (_held[static_cast<size_t>(to)]) Lift(to);
    // The new key goes down before the old one comes up, so the chain is held without a gap.
    SendKey(to, true);
    _held[static_cast<size_t>(to)] = true;
    if (from != to && from >= 0 && from < kLanes && _held[static_cast<size_t>(from)]) Lift(from);
    ++_slides;
    return;
  }
  // Leaving one lane for another is part of the slide, so the old lane is cleared without Lift and
  // _lifts does not grow.
  if (from != to && from >= 0 && from < kLanes && _held[static_cast<size_t>(from)]) {
    input->ButtonPressLeave(from);
    _held[static_cast<size_t>(from)] = false;
  }
  input->ButtonPressEnter(to);
  _held[static_cast<size_t>(to)] = true;
  ++_slides;
}

void AutoplayDriver::Lift(int lane) {
  if (mode == AutoplayInput::Keys) SendKey(lane, false);
  else input->ButtonPressUp(lane);
  _held[static_cast<size_t>(lane)] = false;
  ++_lifts;
}

void AutoplayDriver::LiftAll() {
  // Before Bind has found a target nothing can be held, and Lift would go through a null pointer.
  if (mode == AutoplayInput::Keys ? !_keys : !input) return;
  for (int lane = 0; lane < kLanes; ++lane)
    if (_held[static_cast<size_t>(lane)]) Lift(lane);
}

// Rewinds _next to the first note of the last batch whose view is still untouched. If notes 4 to 6
// were sent and only 4 was touched before the pause, _next returns to 5.
void AutoplayDriver::RetakeUnjudgedKeys() {
  const size_t from = _sentFrom, to = _sentTo;
  _sentFrom = _sentTo = 0;
  if (from >= to || _engine->ActualState() == GameEngine::GameState::PLAYING) return;
  const Engine::SongsData::DifficultyNotes* notes = _engine->notesSpawner().Notes();
  if (!notes) return;
  for (size_t i = from; i < to && i < notes->arrNotes.size(); ++i) {
    const auto* view = _engine->notesSpawner().GetNote(notes->arrNotes[i]->id);
    if (view && !view->isTouched) {
      _next = i;
      return;
    }
  }
}

void AutoplayDriver::Restart() {
  LiftAll();
  _sentFrom = _sentTo = 0;
  _next = 0;
  _holdUntil.fill(0);
}

void AutoplayDriver::OnDisable() { LiftAll(); }

void AutoplayDriver::Update() {
  if (!Bind()) return;
  if (mode == AutoplayInput::Keys) RetakeUnjudgedKeys();
  if (_engine->ActualState() != GameEngine::GameState::PLAYING) return;
  // Keys sent now are read at the next frame, whose clock is one frame further on.
  const float clock = _engine->JudgementTime() + (mode == AutoplayInput::Keys ? Platform::Time::DeltaTime() : 0.0f);

  // Lift the fingers whose note is over: past its end and no longer followed by the judge.
  for (int lane = 0; lane < kLanes; ++lane) {
    const size_t l = static_cast<size_t>(lane);
    // Both conditions are needed: the end time alone would cut a hold the judge still follows, and
    // the judge alone would drop a key it has not read yet.
    if (_held[l] && clock >= _holdUntil[l] && !_checker->IsFollowing(lane)) Lift(lane);
  }

  const Engine::SongsData::DifficultyNotes* notes = _engine->notesSpawner().Notes();
  if (!notes) return;
  const auto& list = notes->arrNotes;
  const float lateEdge = _checker->BackOffsetTime();
  _sentFrom = _next;
  while (_next < list.size()) {
    const NoteInfo& note = *list[_next];
    // Relies on arrNotes being in time order: the first note still ahead ends the walk.
    if (note.time > clock) break;
    ++_next;
    if (note.stringPos < 0 || note.stringPos >= kLanes) continue;
    // Notes already beyond reach (the driver came in late) are left alone.
    if (clock - note.time > lateEdge) continue;
    const size_t lane = static_cast<size_t>(note.stringPos);
    if (note.isNode()) {
      SlideTo(note.NoteParent ? note.NoteParent->stringPos : note.stringPos, note.stringPos);
    } else if (note.isNormalNote() || note.isStarNote() || note.isLargeNote() || note.isStartConnectedNode()) {
      Press(note.stringPos);
    } else {
      continue;  // kinds that a press does not play
    }
    _holdUntil[lane] = note.timeFinish();
  }
  _sentTo = _next;
}

}  // namespace Kovo
