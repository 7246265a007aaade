#pragma once
// Work handed to the engine's main loop from other threads (the Java side's threads): tasks posted from
// any thread run on the main thread at the start of a later frame, in posting order. The queue drains in
// the early phase of the current world's frame once EnsureInstalled has been called on the main thread.
#include <cstddef>
#include <functional>

namespace Platform {

class MainLoopQueue {
 public:
  // Queues a task; callable from any thread.
  static void Post(std::function<void()> task);
  // Main thread only: has the current world run the queue each frame (again after a new world).
  static void EnsureInstalled();
  // Main thread only: runs the tasks queued so far (the frame does this; tests without frames may too).
  // Tasks they post wait for the next run.
  static void RunPending();
  static size_t PendingCount();
  // Drops what is queued without running it (tests).
  static void Clear();
};

}  // namespace Platform
