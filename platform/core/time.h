#pragma once
// Frame clock. Game time is scaled by the global time scale; real time is not. Valid once the frame loop runs.
#include <cstdint>

namespace Platform {

class Time {
 public:
  static float DeltaTime() { return static_cast<float>(s_delta); }                  // scaled seconds of this frame
  static float UnscaledDeltaTime() { return static_cast<float>(s_unscaledDelta); }  // real seconds of this frame
  static double GameTime() { return s_gameTime; }          // scaled seconds since the loop started
  static double RealTime() { return s_realTime; }          // unscaled seconds since the loop started
  static std::uint64_t FrameCount() { return s_frame; }    // frames begun so far; the first frame is 1
  static float TimeScale() { return s_timeScale; }
  static void SetTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }
  static float FixedDeltaTime() { return s_fixedDelta; }   // scaled seconds of one fixed step
  static void SetFixedDeltaTime(float seconds) { s_fixedDelta = seconds > 0 ? seconds : 0.02f; }
  // A frame longer than this (a stall, a debugger) counts as this long, so game logic never leaps.
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

  // Frame loop only: begins a frame of the given real duration.
  static void BeginFrame(double realSeconds);
  // Frame loop only: back to the state before the first frame.
  static void Reset();

 private:
  static inline double s_delta = 0, s_unscaledDelta = 0, s_gameTime = 0, s_realTime = 0;
  static inline std::uint64_t s_frame = 0;
  static inline float s_timeScale = 1, s_fixedDelta = 0.02f;
};

}  // namespace Platform
