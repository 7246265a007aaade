#pragma once
// Plays the song like a perfect player: presses each note when the song clock reaches its time, holds
// holds to their end, follows chains from lane to lane, and lifts once the input judge no longer follows
// anything on a lane. Acts only while the engine is playing. Update order matters: the driver must update
// after the music player, the engine and the keyboard input (the stage builder creates it after them), so
// it sees the frame's clock and the spawned notes.
//
// Two ways to play: through the same GameUIInput handlers as touches (sliding into chain notes), or with
// the lane keys, sent as key events through the input system the way a desktop player types them (they
// reach the judge through the keyboard lanes a frame later, so the driver sends each a frame ahead; a
// chain's next note is played by pressing its lane's key).
#include <array>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Platform {
class InputSystem;
}  // namespace Platform

namespace Kovo {

class GameEngine;
class GameInputChecker;
class GameUIInput;

enum class AutoplayInput { Touch, Keys };

class AutoplayDriver : public Platform::Component {
 public:
  static constexpr int kLanes = 3;

  // How the driver plays; set before it starts.
  AutoplayInput mode = AutoplayInput::Touch;
  // Where touches go; found in the scene when not set (touch mode).
  GameUIInput* input = nullptr;

  // Presses, slides and lifts made so far (for demos and tests). With keys, a press of a chain's next
  // note counts as a slide.
  int Presses() const { return _presses; }
  int Slides() const { return _slides; }
  int Lifts() const { return _lifts; }
  // Lanes held now (as the driver has sent them).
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
  // Sends a lane's first key going down or up (keys mode).
  void SendKey(int lane, bool down);
  // Keys sent last frame that arrived while the play stood still (a pause came first) were not judged:
  // they are sent again once play resumes.
  void RetakeUnjudgedKeys();

  GameEngine* _engine = nullptr;
  GameInputChecker* _checker = nullptr;
  Platform::InputSystem* _keys = nullptr;
  size_t _next = 0;
  // The notes whose keys were sent last frame, indexes [from, to) of the engine's notes.
  size_t _sentFrom = 0, _sentTo = 0;
  std::array<bool, kLanes> _held{};
  // The song time before which a held lane is not lifted (the hold's or chain note's end).
  std::array<float, kLanes> _holdUntil{};
  int _presses = 0, _slides = 0, _lifts = 0;
  Platform::Subscription _gameReset;
};

}  // namespace Kovo
