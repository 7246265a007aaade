#pragma once
// Runs a callback after a delay in scaled game time, as a routine of the given component (so it stops
// with that component).
#include <functional>

#include "platform/core/component.h"

namespace Kovo {

class TimerExtension {
 public:
  // The waiting routine itself: waits `seconds` of game time, then runs `callback` once if it is set.
  static Platform::Routine WaitTime(Platform::Component& component, float seconds, std::function<void()> callback);
  // Starts WaitTime on `component` and returns its handle (empty when the component cannot host routines).
  static Platform::RoutineHandle StartWaitTime(Platform::Component& component, float seconds, std::function<void()> callback);
};

}  // namespace Kovo
