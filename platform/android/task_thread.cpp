/*
 * Runs a worker thread over a queue held in a shared State. Post appends a task and wakes the
 * worker, which runs it with the mutex released. The destructor sets stop, and Run ends only once
 * the queue is empty too.
 */
#include "platform/android/task_thread.h"

#include <exception>

#include "platform/core/log.h"

namespace Platform {

TaskThread::TaskThread(std::string name) : _state(std::make_shared<State>()) {
  _state->name = std::move(name);
  // The thread gets its own shared_ptr and no pointer to this object, so State stays valid for it
  // after a detach.
  _thread = std::thread([state = _state] { Run(state); });
}

TaskThread::~TaskThread() {
  {
    std::lock_guard lock(_state->mutex);
    _state->stop = true;
  }
  _state->wake.notify_all();
  // A thread cannot join itself.
  if (IsCurrent()) {
    _thread.detach();
  } else {
    _thread.join();
  }
}

void TaskThread::Post(std::function<void()> task) {
  {
    std::lock_guard lock(_state->mutex);
    _state->tasks.push_back(std::move(task));
  }
  _state->wake.notify_one();
}

void TaskThread::WaitIdle() {
  std::unique_lock lock(_state->mutex);
  // An empty queue is not enough: a task leaves it before it runs, and running covers that time.
  _state->idle.wait(lock, [this] { return _state->tasks.empty() && !_state->running; });
}

void TaskThread::Run(const std::shared_ptr<State>& state) {
  State& s = *state;
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.wake.wait(lock, [&s] { return s.stop || !s.tasks.empty(); });
    if (s.tasks.empty()) break;  // stopping, and nothing left to run
    std::function<void()> task = std::move(s.tasks.front());
    s.tasks.pop_front();
    s.running = true;
    lock.unlock();
    try {
      task();
    } catch (const std::exception& e) {
      Log::Error(s.name, ": a task failed: ", e.what());
    } catch (...) {
      Log::Error(s.name, ": a task failed");
    }
    task = nullptr;  // what it held goes before the thread counts as idle
    lock.lock();
    s.running = false;
    if (s.tasks.empty()) s.idle.notify_all();
  }
  s.running = false;
  s.idle.notify_all();
}

}  // namespace Platform
