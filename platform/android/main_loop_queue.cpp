/*
 * Carries tasks to the main thread through one process-wide queue. Post appends under the mutex;
 * RunPending, called by the world system slot in the Services phase, takes the whole batch and
 * runs it. A task that throws is logged and the rest still run.
 */
#include "platform/android/main_loop_queue.h"

#include <exception>
#include <mutex>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/world_system_slot.h"

namespace Platform {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> tasks;  // guarded by mutex
  std::vector<std::function<void()>> running;  // main thread only
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

WorldSystemSlot& Slot() {
  static WorldSystemSlot slot(World::Phase::Services, [] { MainLoopQueue::RunPending(); });
  return slot;
}

}  // namespace

void MainLoopQueue::Post(std::function<void()> task) {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.tasks.push_back(std::move(task));
}

void MainLoopQueue::EnsureInstalled() { Slot().EnsureInstalled(); }

void MainLoopQueue::RunPending() {
  Queue& q = TheQueue();
  {
    std::lock_guard lock(q.mutex);
    if (q.tasks.empty()) return;
    // Taking the batch in one swap lets tasks run without the lock, so they may call Post: if A
    // posts C while A and B run, C waits.
    q.running.swap(q.tasks);
  }
  for (auto& task : q.running) {
    try {
      task();
    } catch (const std::exception& e) {
      Log::Error("A task handed to the main loop failed: ", e.what());
    } catch (...) {
      Log::Error("A task handed to the main loop failed");
    }
  }
  // Cleared here, not swapped back, so that the vector keeps its room for the next frame.
  q.running.clear();
}

size_t MainLoopQueue::PendingCount() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  return q.tasks.size();
}

void MainLoopQueue::Clear() {
  Queue& q = TheQueue();
  // Declared before the lock, so it is destroyed after the unlock and the tasks' captures are
  // freed outside the mutex.
  std::vector<std::function<void()>> dropped;
  std::lock_guard lock(q.mutex);
  dropped.swap(q.tasks);
}

}  // namespace Platform
