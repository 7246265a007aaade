#pragma once
// Runs frames of a world until a condition holds, with short real pauses, since the network works in real time.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/world.h"

namespace KovoTest {

// True when the condition came true within the limit.
inline bool RunFramesUntil(Platform::World& world, const std::function<bool()>& done, double limitSeconds = 10) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    world.RunFrame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace KovoTest
