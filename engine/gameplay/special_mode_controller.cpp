/*
 * Init or InitLocalSong sets how many star hits are needed and when the last star is due;
 * NoteStarHitted then counts towards that number and starts the mode, and Update ends it. Reset
 * clears the progress but keeps both targets, so a restart needs no new Init.
 */
#include "engine/gameplay/special_mode_controller.h"

#include <algorithm>
#include <cmath>

#include "songs_data/track_info.h"
#include "engine/config/tuning.h"
#include "platform/core/time.h"

namespace Kovo {

using Engine::SongsData::Difficulties;
using Engine::SongsData::TrackInfo;

namespace {

int NeededStarNotes(int starNotes) {
  // Rounds down: a share of 0.5 over 5 star notes needs 2 hits.
  return static_cast<int>(std::trunc(Tuning().PercentOfHitsToReachSpecialMode() * static_cast<float>(starNotes)));
}

}  // namespace

void SpecialModeController::Init(const TrackInfo& trackInfo, Difficulties difficulty) {
  const auto& notes = trackInfo.GetDifficulty(difficulty).arrNotes;
  int starNotes = 0;
  float lastTime = 0;
  for (const auto& note : notes) {
    if (!note->isStarNote()) continue;
    // Takes the latest time, so the notes need not be sorted.
    lastTime = starNotes == 0 ? note->time : std::max(lastTime, note->time);
    ++starNotes;
  }
  _cantStarNotes = NeededStarNotes(starNotes);
  if (_cantStarNotes > 0) _timeLastStarNote = lastTime;
}

void SpecialModeController::InitLocalSong(float totalTime, int cantStarNotes) {
  _timeLastStarNote = totalTime;
  _cantStarNotes = NeededStarNotes(cantStarNotes);
}

float SpecialModeController::Progress() const {
  // With nothing needed the first hit completes the charge; the value never leaves 0..1.
  if (_cantStarNotes <= 0) return _cantStarNotesHitted > 0 ? 1.0f : 0.0f;
  return std::min(1.0f, static_cast<float>(_cantStarNotesHitted) / static_cast<float>(_cantStarNotes));
}

void SpecialModeController::NoteStarHitted() {
  if (_done) return;
  ++_cantStarNotesHitted;
  OnValueChange.Raise(Progress());
  // When none is needed, the first hit already passes this test. The state is set before the
  // event, so listeners see the mode as active.
  if (_cantStarNotesHitted >= _cantStarNotes) {
    _done = true;
    _specialModeActive = true;
    _countTime = 0;
    OnSpecialModeActivated.Raise();
  }
}

void SpecialModeController::Update(float songCurrentTime) {
  if (!_lastStarNoteReached && songCurrentTime >= _timeLastStarNote) {
    _lastStarNoteReached = true;
    OnLastStarNoteTimeReached.Raise();
  }
  if (!_specialModeActive) return;
  // Counts frame time, not the song clock, so a jump of the clock does not shorten the mode.
  _countTime += Platform::Time::DeltaTime();
  if (_countTime >= Tuning().SpecialModeDuration()) {
    _specialModeActive = false;
    OnSpecialModeEnd.Raise();
  }
}

void SpecialModeController::Reset() {
  _cantStarNotesHitted = 0;
  _done = false;
  _specialModeActive = false;
  _countTime = 0;
  _lastStarNoteReached = true;
  OnValueChange.Raise(0.0f);
}

}  // namespace Kovo
