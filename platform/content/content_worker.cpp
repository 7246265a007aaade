/*
 * Moves jobs from a locked queue through background threads to a finished list, which the main
 * thread empties in Poll. One mutex guards the queue, the finished list, the pending count and the
 * stop flag. Neither work nor continuations run under it, so both may call Post.
 */
#include "platform/content/content_worker.h"

#include <SDL.h>

#include <exception>

#include "platform/core/log.h"

namespace Platform {

ContentWorker::ContentWorker(int threads) {
  _finished.reserve(32);
  _running.reserve(32);
  for (int i = 0; i < threads; ++i) _threads.emplace_back([this] { Run(); });
}

ContentWorker::~ContentWorker() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  for (auto& t : _threads) t.join();
}

void ContentWorker::Post(std::function<void()> work, std::function<void()> then) {
  {
    std::lock_guard lock(_mutex);
    _queue.push_back({std::move(work), std::move(then)});
    ++_pending;
  }
  _wake.notify_one();
}

void ContentWorker::Run() {
  // Loaders call SDL (pictures, sounds), whose error text lives in per-thread storage that SDL frees only for
  // the threads it created itself: this one must hand it back before it ends.
  struct SdlThreadStorage {
    ~SdlThreadStorage() { SDL_TLSCleanup(); }
  } sdlThreadStorage;
  for (;;) {
    Job job;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
      // Stopping wins over queued work: jobs not yet started are dropped, while one already
      // running finishes before the destructor's join returns.
      if (_stop) return;
      job = std::move(_queue.front());
      _queue.pop_front();
    }
    try {
      job.work();
    } catch (const std::exception& e) {
      Log::Error("Content job failed: ", e.what());
    }
    // Reached after a caught exception too, so the continuation must learn of failure from state
    // it shares with the work.
    std::lock_guard lock(_mutex);
    _finished.push_back(std::move(job.then));
    _finishedCount.store(_finished.size(), std::memory_order_release);
  }
}

void ContentWorker::Poll() {
  if (_finishedCount.load(std::memory_order_acquire) == 0) return;
  {
    std::lock_guard lock(_mutex);
    // Continuations finishing during this batch wait for the next Poll.
    _running.swap(_finished);
    _finishedCount.store(0, std::memory_order_relaxed);
  }
  for (auto& then : _running) {
    {
      std::lock_guard lock(_mutex);
      // Lowered before the call: with two jobs finished and none waiting, the first continuation
      // sees Pending() as 1.
      --_pending;
    }
    if (then) then();
  }
  _running.clear();
}

size_t ContentWorker::Pending() const {
  std::lock_guard lock(_mutex);
  return _pending;
}

}  // namespace Platform
