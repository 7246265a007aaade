#pragma once
// Moments of a run that tools outside the screens follow (the app's run report): the results screen has
// finished its sequence, and the game-over screen shows. Raised only when someone listens.
#include "platform/core/event.h"

namespace Kovo {

class RunEvents {
 public:
  // The won-song screen has shown its stars and counted its coins and score in (once per visit).
  static inline Platform::Event<> ResultsSequenceFinished;
  // The lost-song screen has started (once per visit).
  static inline Platform::Event<> GameOverShown;
};

}  // namespace Kovo
