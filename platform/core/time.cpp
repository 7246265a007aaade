/*
 * Clamps each frame's duration and adds it to both clocks: a 2 s stall at scale 0.5 adds 1/3 s
 * real and 1/6 s game time.
 */
#include "platform/core/time.h"

#include <algorithm>

namespace Platform {

void Time::BeginFrame(double realSeconds) {
  double real = std::clamp(realSeconds, 0.0, kMaximumDeltaTime);
  s_unscaledDelta = real;
  s_delta = real * s_timeScale;
  s_realTime += real;
  s_gameTime += s_delta;
  ++s_frame;
}

void Time::Reset() {
  s_delta = s_unscaledDelta = s_gameTime = s_realTime = 0;
  s_frame = 0;
  s_timeScale = 1;
  s_fixedDelta = 0.02f;
}

}  // namespace Platform
