// The timing calibration's measurement: pairing taps with clicks, rejecting stray taps, the median, and the
// click track it plays.
#include "menus/tap_calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace Kovo {
namespace {

using C = TapCalibration;

// A tap `error` seconds after each measured click (the count-in's clicks get none).
std::vector<double> Taps(const std::vector<double>& errors) {
  std::vector<double> taps;
  // The index is shifted by the count-in, so errors[0] belongs to the first measured click and
  // errors[i] to click kCountIn + i.
  for (size_t i = 0; i < errors.size(); ++i) taps.push_back(C::ClickTime(C::kCountIn + static_cast<int>(i)) + errors[i]);
  return taps;
}

// A tap is used, rejected or ignored, and ignored ones appear in neither count. That is why
// count-in, doubled and out-of-track taps still leave 12 used and 0 rejected.
TEST(TapCalibrationTest, TheOffsetIsTheMedianOfTheTapsThatFollowTheBeat) {
  struct Case {
    const char* name;
    std::vector<double> taps;
    bool measured;
    int offsetMs;
    int used;
    int rejected;
  };
  // Sorted, the two middle errors of the twelve are both 0.04, so the median is 40 ms although
  // they range from 30 to 50.
  const std::vector<double> steady40 = Taps({0.04, 0.035, 0.045, 0.04, 0.05, 0.03, 0.04, 0.042, 0.038, 0.04, 0.044, 0.036});
  std::vector<double> withStrays = Taps({0.04, 0.04, 0.04, 0.04, 0.04, 0.04, 0.04, 0.04, 0.04, 0.04, 0.04, 0.04});
  withStrays[2] += 0.2;   // a stumble: 240 ms late
  withStrays[7] -= 0.15;  // a guess ahead: 110 ms early
  std::vector<double> withCountIn = steady40;
  for (int i = 0; i < C::kCountIn; ++i) withCountIn.push_back(C::ClickTime(i) + 0.2);  // count-in taps are not measured
  std::vector<double> doubled = steady40;
  // These go in behind all the first taps, so the list is not in time order and the first tap of a
  // click must still win.
  for (double t : steady40) doubled.push_back(t + 0.09);  // a second tap on each click is not measured
  std::vector<double> outOfTrack = steady40;
  outOfTrack.push_back(C::ClickTime(C::kClicks + 3));
  outOfTrack.push_back(std::numeric_limits<double>::quiet_NaN());
  // Eight taps are enough and seven are not, though the seven are still reported as used. In the
  // random case the median is 25 ms, halfway between 0.0 and 0.05; those two lie 25 ms from it and
  // are kept, while the next nearest, -0.05 and 0.1, lie 75 ms away.
  const Case cases[] = {
      {"steady taps 40 ms late", steady40, true, 40, 12, 0},
      {"early taps", Taps({-0.02, -0.025, -0.02, -0.015, -0.02, -0.02, -0.022, -0.018}), true, -20, 8, 0},
      {"two stray taps are rejected", withStrays, true, 40, 10, 2},
      {"count-in taps do not count", withCountIn, true, 40, 12, 0},
      {"only the first tap of a click counts", doubled, true, 40, 12, 0},
      {"taps past the track and not-a-number are ignored", outOfTrack, true, 40, 12, 0},
      {"too few taps", Taps({0.04, 0.04, 0.04, 0.04, 0.04, 0.04, 0.04}), false, 0, 7, 0},
      {"no taps", {}, false, 0, 0, 0},
      {"taps at random are no measurement",
       Taps({0.2, -0.2, 0.05, -0.1, 0.15, -0.05, 0.24, 0.0, -0.24, 0.1, -0.15, 0.18}), false, 0, 2, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const C::Result r = C::Measure(c.taps);
    EXPECT_EQ(r.measured, c.measured);
    EXPECT_EQ(r.offsetMs, c.offsetMs);
    EXPECT_EQ(r.tapsUsed, c.used);
    EXPECT_EQ(r.tapsRejected, c.rejected);
  }
}

TEST(TapCalibrationTest, TheClickTrackHoldsTheClickAtEveryClickTimeAndTheBarsFirstLouder) {
  const int rate = 1000;
  // One non-zero frame followed by silence, so a sample of the track shows both the click's exact
  // start and its gain.
  std::vector<float> samples(10, 0.0f);
  samples[0] = 0.5f;
  const auto click = Platform::AudioClip::Create("click", samples, 1, rate);
  const auto track = C::MakeClickTrack(click);
  ASSERT_NE(track, nullptr);
  EXPECT_NEAR(track->length(), C::Length(), 1.0 / rate);
  for (int i = 0; i < C::kClicks; ++i) {
    SCOPED_TRACE(i);
    const auto frame = static_cast<std::int64_t>(std::lround(C::ClickTime(i) * rate));
    // 0.3 from a 0.5 click means the other beats play at 0.6 of the first one's level.
    EXPECT_FLOAT_EQ(track->Sample(frame, 0), i % 4 == 0 ? 0.5f : 0.3f);
    EXPECT_FLOAT_EQ(track->Sample(frame + 1, 0), 0.0f);
    EXPECT_FLOAT_EQ(track->Sample(frame - 1, 0), 0.0f);
  }
  EXPECT_EQ(C::MakeClickTrack(nullptr), nullptr);
}

}  // namespace
}  // namespace Kovo
