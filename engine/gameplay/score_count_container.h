#pragma once
// Turns touched notes and frames of holding into the score of one play.
#include "songs_data/chart_enums.h"

namespace Kovo {

class ScoreCountContainer {
 public:
  // A touched note: normal views score by hit type, large and chain views a fixed amount whatever the
  // timing, star, pick and yellow views nothing; special mode multiplies. Returns the new total.
  int Add(int hitType, bool isInSpecialMode, Engine::SongsData::NoteType noteType);
  // One frame of holding that lasted `second` seconds: the chain score per second times the frame, cut to
  // a whole number for each frame; special mode multiplies. `hitType` is not used. Returns the new total.
  int Add(int hitType, float second, bool isInSpecialMode);

  int GetScore() const { return currentScore; }
  void Reset() { currentScore = 0; }

 private:
  int currentScore = 0;
};

}  // namespace Kovo
