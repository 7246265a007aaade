#pragma once
// Keeps a windowed run at its target frame rate without drifting: sleeps to the next deadline and
// re-anchors after a stall instead of rushing to catch up. The rate may change between frames (the game's
// target frame rate setting); the next deadline then follows the new period.
#include <chrono>

namespace Kovo::App {

class FramePacer {
 public:
  explicit FramePacer(int fps);
  // A new target rate, from the next deadline on. Rates below 1 or above kMaxFps are brought into range.
  void SetFps(int fps);
  int Fps() const { return _fps; }
  static constexpr int kMaxFps = 1000;
  // Waits until the current frame's deadline; returns the real seconds since the previous frame.
  double WaitForNextFrame();

 private:
  using Clock = std::chrono::steady_clock;
  static Clock::duration PeriodOf(int fps);

  int _fps;
  Clock::duration _period;
  Clock::time_point _next;
  Clock::time_point _last;
};

}  // namespace Kovo::App
