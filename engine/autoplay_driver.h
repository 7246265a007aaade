#pragma once
// Plays the song like a perfect player, through the same GameUIInput handlers as touches: presses each
// note on the first frame the song clock reaches its time, holds holds to their end, slides from lane to
// lane into the chain notes, and lifts once the input judge no longer follows anything on a lane. Acts only
// while the engine is playing. Update order matters: the driver must update after the music player and the
// engine (the stage builder creates it after them), so it sees the frame's clock and the spawned notes.
#include <array>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Kovo {

class GameEngine;
class GameInputChecker;
class GameUIInput;

class AutoplayDriver : public Platform::Component {
 public:
  static constexpr int kLanes = 3;

  // Where the presses go; found in the scene when not set.
  GameUIInput* input = nullptr;

  // Presses, slides and lifts made so far (for demos and tests).
  int Presses() const { return _presses; }
  int Slides() const { return _slides; }
  int Lifts() const { return _lifts; }
  // Lanes held now.
  bool IsHolding(int lane) const { return lane >= 0 && lane < kLanes && _held[static_cast<size_t>(lane)]; }
  // Index of the next note of the engine's notes to play.
  size_t NextNote() const { return _next; }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool Bind();
  void Press(int lane);
  void SlideTo(int from, int to);
  void Lift(int lane);
  void LiftAll();
  void Restart();

  GameEngine* _engine = nullptr;
  GameInputChecker* _checker = nullptr;
  size_t _next = 0;
  std::array<bool, kLanes> _held{};
  // The song time before which a held lane is not lifted (the hold's or chain note's end).
  std::array<float, kLanes> _holdUntil{};
  int _presses = 0, _slides = 0, _lifts = 0;
  Platform::Subscription _gameReset;
};

}  // namespace Kovo
