#pragma once
// The measurement of the latency calibration: a click track of evenly spaced clicks, and the player's offset
// from the times of the taps made along with it. Each tap is paired with the nearest click (one tap per
// click, the first); the count-in's clicks are not measured; taps far from the others' median (a missed
// beat, a stumble) are rejected; the offset is the median of what is left, so a few bad taps do not move it.
#include <memory>
#include <span>
#include <vector>

namespace Platform {
class AudioClip;
}  // namespace Platform

namespace Kovo {

class TapCalibration {
 public:
  // 120 beats per minute after a second of silence: four clicks to listen to, then twelve to tap along.
  static constexpr double kLeadIn = 1.0;
  static constexpr double kInterval = 0.5;
  static constexpr int kCountIn = 4;
  static constexpr int kClicks = 16;
  // Fewer taps than this left after the rejection is no measurement.
  static constexpr int kMinimumTaps = 8;
  // A tap further than this from the median of the taps is rejected.
  static constexpr double kOutlier = 0.06;

  struct Result {
    bool measured = false;
    // The offset in whole milliseconds (clamped to the range LatencyOffset keeps).
    int offsetMs = 0;
    int tapsUsed = 0;
    int tapsRejected = 0;
  };

  // The time of click `index` (0 based) in the click track.
  static double ClickTime(int index) { return kLeadIn + kInterval * index; }
  // Seconds from the track's start until the last click has been given time to be answered.
  static double Length() { return ClickTime(kClicks - 1) + kInterval; }
  // The measurement from the taps' times (seconds on the track's clock, in any order).
  static Result Measure(std::span<const double> tapTimes);
  // The click track: `click` laid at every click time, the first of each bar of four louder, in the click's
  // format. Null when the click is missing or empty.
  static std::shared_ptr<Platform::AudioClip> MakeClickTrack(const std::shared_ptr<Platform::AudioClip>& click);
};

}  // namespace Kovo
