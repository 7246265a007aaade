/*
 * Builds the delay as a coroutine that suspends, then runs the callback, hosted by the given
 * component.
 */
#include "widgets/timer_extension.h"

namespace Kovo {

// The callback is taken by value so that it lives in the coroutine frame across the wait.
Platform::Routine TimerExtension::WaitTime(Platform::Component&, float seconds, std::function<void()> callback) {
  co_await Platform::WaitSeconds(seconds);
  if (callback) callback();
}

Platform::RoutineHandle TimerExtension::StartWaitTime(Platform::Component& component, float seconds,
                                                      std::function<void()> callback) {
  return component.StartRoutine(WaitTime(component, seconds, std::move(callback)));
}

}  // namespace Kovo
