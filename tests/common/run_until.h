#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace KovoTesting {

// Runs frames, with short real pauses (work on other threads and the network keep real time), until `done`
// holds; false when it did not within the limit.
inline bool RunFramesUntil(const std::function<bool()>& done, const std::function<void()>& frame,
                           double limitSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace KovoTesting
