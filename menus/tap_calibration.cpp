/*
 * Builds the click track and turns the taps made along with it into an offset in milliseconds.
 * Both halves take their times from ClickTime, so the taps must be measured from the track's
 * start.
 */
#include "menus/tap_calibration.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/gameplay/latency_offset.h"
#include "platform/audio/audio_clip.h"

namespace Kovo {
namespace {

// The values must not be empty, or n / 2 - 1 would wrap round. Measure sees to this by returning
// early when there are no errors or too few kept taps.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

TapCalibration::Result TapCalibration::Measure(std::span<const double> tapTimes) {
  std::vector<double> sorted;
  for (double t : tapTimes)
    if (std::isfinite(t)) sorted.push_back(t);
  std::sort(sorted.begin(), sorted.end());
  // The error of the first tap answering each measured click.
  std::vector<double> errors;
  std::vector<bool> answered(kClicks, false);
  for (double t : sorted) {
    // A tap at 3.1 gives (3.1 - 1.0) / 0.5 = 4.2, so click 4, due at 3.0, with an error of 0.1
    // seconds.
    const long nearest = std::lround((t - kLeadIn) / kInterval);
    if (nearest < kCountIn || nearest >= kClicks || answered[static_cast<size_t>(nearest)]) continue;
    answered[static_cast<size_t>(nearest)] = true;
    errors.push_back(t - ClickTime(static_cast<int>(nearest)));
  }
  Result result;
  if (errors.empty()) return result;
  // With a median of 0.10, errors from 0.04 to 0.16 are kept and one of 0.20 is rejected.
  const double centre = Median(errors);
  std::vector<double> kept;
  for (double e : errors)
    if (std::fabs(e - centre) <= kOutlier) kept.push_back(e);
  result.tapsUsed = static_cast<int>(kept.size());
  result.tapsRejected = static_cast<int>(errors.size() - kept.size());
  if (result.tapsUsed < kMinimumTaps) return result;
  result.measured = true;
  result.offsetMs = LatencyOffset::Clamp(Median(kept) * 1000);
  return result;
}

std::shared_ptr<Platform::AudioClip> TapCalibration::MakeClickTrack(const std::shared_ptr<Platform::AudioClip>& click) {
  if (!click || click->samples() == 0) return nullptr;
  const int channels = click->channels();
  const int rate = click->frequency();
  const auto frames = static_cast<size_t>(std::ceil(Length() * rate));
  std::vector<float> samples(frames * static_cast<size_t>(channels), 0.0f);
  const std::span<const float> sound = click->Data();
  for (int i = 0; i < kClicks; ++i) {
    const float gain = i % 4 == 0 ? 1.0f : 0.6f;
    // Rounded to a whole frame before multiplying by the channels, so each click starts on the
    // first channel.
    const auto start = static_cast<size_t>(std::lround(ClickTime(i) * rate)) * static_cast<size_t>(channels);
    for (size_t s = 0; s < sound.size() && start + s < samples.size(); ++s) samples[start + s] += sound[s] * gain;
  }
  return Platform::AudioClip::Create("click_track", std::move(samples), channels, rate);
}

}  // namespace Kovo
