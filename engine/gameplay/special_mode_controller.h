#pragma once
// Special mode: hitting enough of a song's star notes starts a few seconds during which scores are
// multiplied. Counts the star notes hit, runs the mode for its time (playing time only) and tells when the
// last star note of the song has gone by. Earned at most once per play.
#include "songs_data/chart_enums.h"
#include "platform/core/event.h"

namespace Kovo::Engine::SongsData {
class TrackInfo;
}  // namespace Kovo::Engine::SongsData

namespace Kovo {

class SpecialModeController {
 public:
  // The song clock passed the time of the last star note (once per scene).
  Platform::Event<> OnLastStarNoteTimeReached;
  // Special mode started.
  Platform::Event<> OnSpecialModeActivated;
  // Special mode ran out.
  Platform::Event<> OnSpecialModeEnd;
  // The charge, 0 to 1: star notes hit over star notes needed.
  Platform::Event<float> OnValueChange;

  // A classic song: the star notes of the difficulty decide how many must be hit (the tuning's share of
  // them, cut to a whole number) and when the last one is due.
  void Init(const Engine::SongsData::TrackInfo& trackInfo, Engine::SongsData::Difficulties difficulty);
  // A local song: `cantStarNotes` star notes are expected over a song of `totalTime` seconds.
  void InitLocalSong(float totalTime, int cantStarNotes);
  // A star note was touched. Ignored once special mode has been earned in this play.
  void NoteStarHitted();
  // Each playing frame, with the song clock.
  void Update(float songCurrentTime);
  // A restart: nothing hit, not earned, not active; the last-star event does not fire again.
  void Reset();

  // Star notes hit over star notes needed, held within 0 to 1 (1 once a star note is hit when none is
  // needed).
  float Progress() const;
  bool InSpecialMode() const { return _specialModeActive; }

  int CantStarNotes() const { return _cantStarNotes; }
  int CantStarNotesHitted() const { return _cantStarNotesHitted; }
  float TimeLastStarNote() const { return _timeLastStarNote; }
  bool Done() const { return _done; }
  bool LastStarNoteReached() const { return _lastStarNoteReached; }
  // Seconds of special mode elapsed.
  float CountTime() const { return _countTime; }

 private:
  int _cantStarNotes = 0;
  int _cantStarNotesHitted = 0;
  float _timeLastStarNote = 0;
  bool _done = false;
  bool _specialModeActive = false;
  bool _lastStarNoteReached = false;
  float _countTime = 0;
};

}  // namespace Kovo
