#include "app/frame_pacer.h"

#include <thread>

namespace Kovo::App {

FramePacer::FramePacer(int fps)
    : _period(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))),
      _next(Clock::now() + _period),
      _last(Clock::now()) {}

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
