#pragma once
// The state of one pointer (the mouse or a finger) in the current frame.
#include "platform/core/math.h"

namespace Platform {

struct Pointer {
  int id = 0;                  // 0 is the mouse, 1.. are fingers
  bool present = false;        // over the window (the mouse) or touching (a finger)
  bool pressed = false;        // held down now
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
  Vector2 position{};          // canvas units, origin bottom-left, y up
  Vector2 pressPosition{};     // where the current or last press began
  Vector2 delta{};             // movement during this frame

  bool IsMouse() const { return id == 0; }
};

}  // namespace Platform
