/*
 * Tests that affine transforms can be inverted, which way rotations turn, and how colours are
 * parsed from hex text.
 */
#include <gtest/gtest.h>

#include "platform/core/math.h"

using namespace Platform;

TEST(MathTest, RotationAndInverseRoundTrip) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, {30, 45, 10}, {2, 3, 4});
  Vector3 p{0.5f, -1, 2};
  Vector3 back = m.InverseAffine().MultiplyPoint(m.MultiplyPoint(p));
  EXPECT_NEAR(back.x, p.x, 1e-4);
  EXPECT_NEAR(back.y, p.y, 1e-4);
  EXPECT_NEAR(back.z, p.z, 1e-4);
  // A turn of 90 degrees about y takes +z to +x, which fixes the sign of rotation.
  Vector3 r = Matrix4x4::RotationEuler({0, 90, 0}).MultiplyVector({0, 0, 1});
  EXPECT_NEAR(r.x, 1, 1e-6);
  EXPECT_NEAR(r.z, 0, 1e-6);
}

TEST(MathTest, ColorFromHex) {
  // Alpha is optional and defaults to 1; a final 80 is 128 of 255.
  struct Case { const char* text; bool ok; Color expected; };
  const Case cases[] = {
      {"#FF0000", true, {1, 0, 0, 1}},
      {"#00ff0080", true, {0, 1, 0, 128.0f / 255}},
      {"FF0000", false, {}},
      {"#12345", false, {}},
      {"#GG0000", false, {}},
  };
  for (const Case& c : cases) {
    Color out;
    EXPECT_EQ(Color::FromHex(c.text, out), c.ok) << c.text;
    if (c.ok) {
      EXPECT_NEAR(out.r, c.expected.r, 1e-6) << c.text;
      EXPECT_NEAR(out.a, c.expected.a, 1e-6) << c.text;
    }
  }
}
