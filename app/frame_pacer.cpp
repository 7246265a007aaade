#include "app/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace Kovo::App {

FramePacer::Clock::duration FramePacer::PeriodOf(int fps) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
}

FramePacer::FramePacer(int fps)
    : _fps(std::clamp(fps, 1, kMaxFps)), _period(PeriodOf(_fps)), _next(Clock::now() + _period), _last(Clock::now()) {}

void FramePacer::SetFps(int fps) {
  fps = std::clamp(fps, 1, kMaxFps);
  if (fps == _fps) return;
  // The deadline already set was made with the old period: move it by the difference.
  const Clock::duration period = PeriodOf(fps);
  _next += period - _period;
  _fps = fps;
  _period = period;
}

double FramePacer::WaitForNextFrame() {
  auto now = Clock::now();
  if (now < _next) {
    std::this_thread::sleep_until(_next);
    now = Clock::now();
  }
  // More than a frame late (a stall): start a fresh schedule rather than running frames back to back.
  _next = (now - _next > _period) ? now + _period : _next + _period;
  double elapsed = std::chrono::duration<double>(now - _last).count();
  _last = now;
  return elapsed;
}

}  // namespace Kovo::App
