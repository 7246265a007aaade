#pragma once
// A thread that runs posted tasks one at a time, in the order they were posted: the desktop's stand-in
// for a thread of the Java side (the service SDK's own thread, the interface thread). A task that throws
// is logged and the thread goes on with the next one.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Platform {

class TaskThread {
 public:
  explicit TaskThread(std::string name);
  // Runs the tasks already queued, then ends the thread. From the task thread itself (its owner let go of
  // it inside a task) the thread is left to finish the queue on its own.
  ~TaskThread();
  TaskThread(const TaskThread&) = delete;
  TaskThread& operator=(const TaskThread&) = delete;

  const std::string& Name() const { return _state->name; }
  // Queues a task; callable from any thread, the task thread included.
  void Post(std::function<void()> task);
  // Waits until every task posted before this call has run, tasks they post included. Not from the
  // task thread itself (that would wait for itself).
  void WaitIdle();
  // True on the task thread.
  bool IsCurrent() const { return std::this_thread::get_id() == _thread.get_id(); }

 private:
  // Shared with the running thread, so that it outlives this object when the thread must end on its own.
  struct State {
    std::string name;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> tasks;  // guarded by mutex
    bool running = false;                      // a task is being run; guarded by mutex
    bool stop = false;                         // guarded by mutex
  };
  static void Run(const std::shared_ptr<State>& state);

  std::shared_ptr<State> _state;
  std::thread _thread;
};

}  // namespace Platform
