#pragma once
// Keeps a windowed run at its target frame rate without drifting: sleeps to the next deadline and
// re-anchors after a stall instead of rushing to catch up.
#include <chrono>

namespace Kovo::App {

class FramePacer {
 public:
  explicit FramePacer(int fps);
  // Waits until the current frame's deadline; returns the real seconds since the previous frame.
  double WaitForNextFrame();

 private:
  using Clock = std::chrono::steady_clock;
  Clock::duration _period;
  Clock::time_point _next;
  Clock::time_point _last;
};

}  // namespace Kovo::App
