/*
 * Creates the timed waits and drives a runner, whose wait says what its innermost coroutine is
 * waiting for. Ready tests that wait and Resume continues the coroutine; Resume doesn't call
 * Ready, so the caller must. Awaiting stores the next wait through BeginWait, which stamps it with
 * the current frame.
 */
#include "platform/core/routine.h"

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace Platform {

namespace Detail {
void BeginWait(RoutineRunner* runner, RoutineWait wait) {
  if (!runner) return;
  wait.frame = Time::FrameCount();
  runner->wait = wait;
}
}  // namespace Detail

WaitAwaiter NextFrame() {
  RoutineWait w;
  w.kind = RoutineWait::Kind::NextFrame;
  return {w};
}

WaitAwaiter WaitSeconds(double seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::GameSeconds;
  // The wake time is fixed when the awaitable is made: 0.5 at game time 2 gives 2.5. Zero or
  // negative seconds still wait for a later frame because of the frame test in Ready.
  w.until = Time::GameTime() + seconds;
  return {w};
}

WaitAwaiter WaitSecondsRealtime(double seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::RealSeconds;
  w.until = Time::RealTime() + seconds;
  return {w};
}

bool RoutineRunner::Ready() const {
  // A wait never ends in the frame it began: every resumption is at least one frame apart.
  if (Time::FrameCount() <= wait.frame) return false;
  // Summed frame durations drift by a few ulps; a microsecond of tolerance keeps 30 frames of 1/60 s = 0.5 s.
  constexpr double kTolerance = 1e-6;
  switch (wait.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame: return true;
    case RoutineWait::Kind::GameSeconds: return Time::GameTime() + kTolerance >= wait.until;
    case RoutineWait::Kind::RealSeconds: return Time::RealTime() + kTolerance >= wait.until;
    // The predicate lives in the awaiter inside the suspended coroutine's frame, so the pointer
    // holds until that coroutine resumes or is destroyed.
    case RoutineWait::Kind::Until: return (*wait.predicate)() != wait.invert;
    case RoutineWait::Kind::Operation: return wait.operation->IsDone();
  }
  return true;
}

void RoutineRunner::Resume() {
  if (Finished() || !_current) return;
  _running = true;
  // Cleared before resuming, because the coroutine stores its next wait during the call.
  wait = {};
  try {
    _current.resume();
  } catch (const std::exception& e) {
    Log::Error("Exception in routine of ", _host ? _host->Name() : std::string("?"), ": ", e.what());
    _stopped = true;
  }
  _running = false;
  // Routine bodies park exceptions in their promise and a nested one is rethrown in its parent, so
  // what no level caught ends up in the root.
  if (_root.done() && _root.promise().error) {
    try {
      std::rethrow_exception(_root.promise().error);
    } catch (const std::exception& e) {
      Log::Error("Exception in routine of ", _host ? _host->Name() : std::string("?"), ": ", e.what());
    } catch (...) {
      Log::Error("Exception in routine of ", _host ? _host->Name() : std::string("?"), ": unknown exception");
    }
    _root.promise().error = nullptr;
  }
}

}  // namespace Platform
