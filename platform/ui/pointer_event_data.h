#pragma once
// What a pointer handler is told: which pointer, where it is, where its press began, and how it moved.
#include "platform/core/math.h"

namespace Platform {

class GameObject;

struct PointerEventData {
  int pointerId = 0;               // 0 is the mouse, 1.. are fingers
  Vector2 position{};              // canvas units, origin bottom-left, y up
  Vector2 delta{};                 // movement since the last event of this pointer
  Vector2 pressPosition{};         // where the press began
  Vector2 scrollDelta{};           // wheel lines (y positive away from the user); scroll events only
  bool dragging = false;           // a drag has begun for this press
  GameObject* pointerPress = nullptr;  // the object that took the press, if any
};

}  // namespace Platform
