#pragma once
// Short static reads of the current input system, for game code: `Input::GetKeyDown(KeyCode::Escape)`.
// Everything reads as idle when no input system is installed.
#include "platform/input/input_system.h"

namespace Platform {

class Input {
 public:
  static bool GetKey(KeyCode key) { auto* s = InputSystem::Current(); return s && s->GetKey(key); }
  static bool GetKeyDown(KeyCode key) { auto* s = InputSystem::Current(); return s && s->GetKeyDown(key); }
  static bool GetKeyUp(KeyCode key) { auto* s = InputSystem::Current(); return s && s->GetKeyUp(key); }
  // The Android back key and Escape are the same key here.
  static bool BackKeyDown() { return GetKeyDown(KeyCode::Escape); }
  static bool GetLane(int lane) { auto* s = InputSystem::Current(); return s && s->GetLane(lane); }
  static bool GetLaneDown(int lane) { auto* s = InputSystem::Current(); return s && s->GetLaneDown(lane); }
  static bool GetLaneUp(int lane) { auto* s = InputSystem::Current(); return s && s->GetLaneUp(lane); }
  // The mouse pointer's state (id 0), or an idle pointer.
  static const Pointer& Mouse() {
    static const Pointer kIdle{};
    auto* s = InputSystem::Current();
    return s ? *s->GetPointer(0) : kIdle;
  }
  static float WheelDelta() { auto* s = InputSystem::Current(); return s ? s->WheelDelta() : 0; }
};

}  // namespace Platform
