#pragma once
// Background threads for the content system's file work (reading catalogues and assets, hashing bundles), so
// the main loop never waits on the disk. Each job's continuation runs on the main thread at the next poll.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

class ContentWorker {
 public:
  explicit ContentWorker(int threads = 2);
  ~ContentWorker();
  ContentWorker(const ContentWorker&) = delete;
  ContentWorker& operator=(const ContentWorker&) = delete;

  // Runs `work` on a background thread, then `then` on the main thread during a later Poll.
  void Post(std::function<void()> work, std::function<void()> then);
  // Main thread: runs the continuations of finished jobs, in the order the jobs finished.
  void Poll();
  // Jobs posted whose continuation has not run yet.
  size_t Pending() const;

 private:
  struct Job {
    std::function<void()> work;
    std::function<void()> then;
  };
  void Run();

  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Job> _queue;
  std::vector<std::function<void()>> _finished;
  std::atomic<size_t> _finishedCount{0};  // lets an idle poll return without taking the lock
  std::vector<std::function<void()>> _running;  // main thread only: the batch being run by Poll
  size_t _pending = 0;
  bool _stop = false;
  std::vector<std::thread> _threads;
};

}  // namespace Platform
