/*
 * Checks evaluation inside, between and outside a curve's keys, and which key lists the
 * constructor refuses.
 */
#include "engine/config/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Kovo::Engine::Config {
namespace {

TEST(Curve, LinearBetweenKeysAndFlatBeyondThem) {
  Curve curve({{0.0f, 5.0f}, {0.5f, 8.0f}, {1.0f, 12.0f}});
  // At 0.25, halfway from 5 to 8, the value is 6.5; at 0.75, halfway from 8 to 12, it is 10. NaN
  // compares false with everything, so it needs a defined answer: the first key's value.
  const std::pair<float, float> cases[] = {
      {-3.0f, 5.0f}, {0.0f, 5.0f}, {0.25f, 6.5f}, {0.5f, 8.0f}, {0.75f, 10.0f}, {1.0f, 12.0f}, {7.0f, 12.0f},
      {std::numeric_limits<float>::quiet_NaN(), 5.0f}, {-std::numeric_limits<float>::infinity(), 5.0f},
      {std::numeric_limits<float>::infinity(), 12.0f},
  };
  for (auto [time, value] : cases) EXPECT_FLOAT_EQ(curve.Evaluate(time), value) << time;
  EXPECT_FLOAT_EQ(curve.StartTime(), 0.0f);
  EXPECT_FLOAT_EQ(curve.EndTime(), 1.0f);
}

TEST(Curve, DegenerateCurvesAndBadKeys) {
  // A curve without keys is allowed and gives 0.
  EXPECT_EQ(Curve().Evaluate(0.3f), 0.0f);
  EXPECT_FLOAT_EQ(Curve({{0.2f, 9.0f}}).Evaluate(-1.0f), 9.0f);
  EXPECT_FLOAT_EQ(Curve({{0.2f, 9.0f}}).Evaluate(3.0f), 9.0f);
  // Key times must strictly increase: two keys at one time would leave a segment of zero width to
  // divide by.
  EXPECT_THROW(Curve({{0.5f, 1.0f}, {0.5f, 2.0f}}), std::invalid_argument);
  EXPECT_THROW(Curve({{0.5f, 1.0f}, {0.2f, 2.0f}}), std::invalid_argument);
  EXPECT_THROW(Curve({{0.0f, std::nanf("")}}), std::invalid_argument);
}

}  // namespace
}  // namespace Kovo::Engine::Config
