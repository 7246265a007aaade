#pragma once
// Routines: C++20 coroutines hosted by a component. A routine resumes once per frame at one point of the
// frame loop (after the updates, before the late updates) and ends with its host. Every wait names its clock.
//
//   Routine Blink(Image& image) {
//     for (int i = 0; i < 3; ++i) { image.SetEnabled(!image.Enabled()); co_await WaitSeconds(0.2f); }
//   }
//   StartRoutine(Blink(image));
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/async_operation.h"

namespace Platform {

class Component;
class RoutineRunner;

// What the innermost running coroutine of a routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, GameSeconds, RealSeconds, Until, Operation };
  Kind kind = Kind::None;
  double until = 0;                        // wake time on the wait's clock
  unsigned long long frame = 0;            // frame in which the wait began
  const std::function<bool()>* predicate = nullptr;
  bool invert = false;                     // WaitWhile
  const AsyncOperation* operation = nullptr;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineRunner* runner = nullptr;
    std::coroutine_handle<> continuation;  // awaiting parent, when nested
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _handle(h) {}
  Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Destroy(); _handle = std::exchange(o._handle, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  // Awaiting a routine runs it as a nested step of the awaiting one; its exception passes to the awaiter.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <typename P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept;
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  Awaiter operator co_await() const& noexcept { return {_handle}; }
  Awaiter operator co_await() const&& noexcept { return {_handle}; }

  Handle Release() { return std::exchange(_handle, {}); }

 private:
  void Destroy() {
    if (_handle) { _handle.destroy(); _handle = {}; }
  }
  Handle _handle;
};

// One running routine: owns the outermost coroutine frame and tracks what its innermost one waits for.
class RoutineRunner {
 public:
  RoutineRunner(Component* host, Routine::Handle root) : _host(host), _root(root), _current(root) {
    root.promise().runner = this;
  }
  ~RoutineRunner() { if (_root) _root.destroy(); }
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  Component* Host() const { return _host; }
  bool Finished() const { return !_root || _root.done() || _stopped; }
  void Stop() { _stopped = true; }
  bool Stopped() const { return _stopped; }
  bool Running() const { return _running; }
  // True when its wait is over.
  bool Ready() const;
  // Runs the innermost coroutine until its next wait or its end. Exceptions are logged with the host's name.
  void Resume();
  // Destroys the coroutine frames now; only when not running.
  void Kill() { if (_root) { _root.destroy(); _root = {}; } _stopped = true; }

  RoutineWait wait;

 private:
  friend struct Routine::promise_type::FinalAwaiter;
  friend struct Routine::Awaiter;
  Component* _host;
  Routine::Handle _root;
  std::coroutine_handle<> _current;
  bool _stopped = false;
  bool _running = false;
};

template <typename P>
std::coroutine_handle<> Routine::Awaiter::await_suspend(std::coroutine_handle<P> parent) noexcept {
  RoutineRunner* runner = parent.promise().runner;
  child.promise().runner = runner;
  child.promise().continuation = parent;
  if (runner) runner->_current = child;
  return child;
}

inline std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
    if (p.runner) p.runner->_current = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

// Handle to a started routine, for stopping it early. Empty when it could not start.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineRunner> runner) : _runner(std::move(runner)) {}
  bool Running() const {
    auto r = _runner.lock();
    return r && !r->Finished();
  }
  void Stop() const { if (auto r = _runner.lock()) r->Stop(); }

 private:
  std::weak_ptr<RoutineRunner> _runner;
};

namespace Detail {
RoutineRunner* CurrentRunner(std::coroutine_handle<> h);
void BeginWait(RoutineRunner* runner, RoutineWait wait);
}  // namespace Detail

// Awaitables. Each records the wait on the routine's runner; the frame loop checks it once per frame.
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  template <typename P> void await_suspend(std::coroutine_handle<P> h) noexcept {
    Detail::BeginWait(h.promise().runner, wait);
  }
  void await_resume() const noexcept {}
};

// Resumes in the next frame.
WaitAwaiter NextFrame();
// Resumes once this many seconds of scaled game time have passed (never while the time scale is 0).
WaitAwaiter WaitSeconds(double seconds);
// Resumes once this many seconds of real time have passed, whatever the time scale.
WaitAwaiter WaitSecondsRealtime(double seconds);

// Resumes on the first frame the condition holds (checked once per frame, and at once).
struct ConditionAwaiter {
  std::function<bool()> predicate;
  bool invert = false;
  bool await_ready() const { return predicate() != invert; }
  template <typename P> void await_suspend(std::coroutine_handle<P> h) noexcept {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.predicate = &predicate;
    w.invert = invert;
    Detail::BeginWait(h.promise().runner, w);
  }
  void await_resume() const noexcept {}
};
inline ConditionAwaiter WaitUntil(std::function<bool()> predicate) { return {std::move(predicate), false}; }
inline ConditionAwaiter WaitWhile(std::function<bool()> predicate) { return {std::move(predicate), true}; }

// Resumes on the frame after the operation is done (or at once when it already is).
struct OperationAwaiter {
  std::shared_ptr<AsyncOperation> operation;
  bool await_ready() const noexcept { return !operation || operation->IsDone(); }
  template <typename P> void await_suspend(std::coroutine_handle<P> h) noexcept {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Operation;
    w.operation = operation.get();
    Detail::BeginWait(h.promise().runner, w);
  }
  void await_resume() const noexcept {}
};
template <typename T>
  requires std::is_base_of_v<AsyncOperation, T>
OperationAwaiter operator co_await(const std::shared_ptr<T>& op) {
  return {std::static_pointer_cast<AsyncOperation>(op)};
}

}  // namespace Platform
