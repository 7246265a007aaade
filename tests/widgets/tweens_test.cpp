/*
 * Steps the blink, pulse and fade tweens frame by frame and compares alpha or scale with values
 * worked out by hand. Each test begins a tween, advances it with the shared tick helper, then
 * checks the value at the midpoint and at the end, and what stopping or resetting restores.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "widgets/tweens.h"

using namespace Platform;
using namespace Kovo;

namespace {
// At 0.05 s a frame, a leg of 0.1 s takes two ticks, so one tick lands on its midpoint.
constexpr double kFrame = 0.05;

// Three different colour channels make it visible if a tween changes more than the alpha.
struct Tinted : Component, IAlphaTarget {
  Color color{1, 0.5f, 0.25f, 1};
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
};

// Each tween reads the frame's delta from the clock, so tests advance the world one frame per tick.
template <typename T> void TickFrames(World& world, T& tween, int frames) {
  for (int i = 0; i < frames; ++i) {
    world.RunFrame(kFrame);
    tween.Tick();
  }
}
}  // namespace

TEST(TweensTest, BlinkActionStartsDownwardTurnsAtEachEndAndStopRestores) {
  World world;
  Tinted& t = GameObject::Create("note").AddComponent<Tinted>();
  BlinkAction blink(&t, 0.5f, 1.0f, 0.1f);
  blink.Begin();
  TickFrames(world, blink, 1);
  EXPECT_NEAR(t.color.a, 0.75f, 1e-4) << "first leg goes from 1 down to 0.5";
  TickFrames(world, blink, 1);
  EXPECT_NEAR(t.color.a, 0.5f, 1e-4);
  TickFrames(world, blink, 1);
  EXPECT_NEAR(t.color.a, 0.75f, 1e-4) << "then back up";
  EXPECT_FLOAT_EQ(t.color.g, 0.5f) << "colour channels kept";
  // Stopped halfway up at 0.75, the blink puts the alpha back to 1 instead of leaving it there.
  blink.Stop();
  EXPECT_FLOAT_EQ(t.color.a, 1.0f);
}

TEST(TweensTest, BlinkScaleGivesOnePulseAndBeginDuringPulseDoesNotRestart) {
  World world;
  GameObject& o = GameObject::Create("head");
  o.transform().localScale = {2, 2, 2};
  BlinkScale pulse(&o, {2, 2, 2}, {2.7f, 2.7f, 2.7f}, 0.1f, 0.2f);
  pulse.Begin();
  TickFrames(world, pulse, 1);
  // Halfway through the growth: 2 + 0.7 / 2 = 2.35.
  EXPECT_NEAR(o.transform().localScale.x, 2.35f, 1e-4);
  pulse.Begin();  // ignored: a pulse is running
  // Had the second Begin restarted the pulse, this tick would give 2.35 again instead of the full
  // 2.7.
  TickFrames(world, pulse, 1);
  EXPECT_NEAR(o.transform().localScale.x, 2.7f, 1e-4);
  TickFrames(world, pulse, 2);
  EXPECT_NEAR(o.transform().localScale.x, 2.35f, 1e-4) << "shrinks over 0.2 s";
  TickFrames(world, pulse, 2);
  EXPECT_FALSE(pulse.Active());
  EXPECT_FLOAT_EQ(o.transform().localScale.x, 2.0f);
}

TEST(TweensTest, FadeOutsReachZeroDeactivateAndResetRestores) {
  World world;
  GameObject& o = GameObject::Create("line");
  Tinted& t = o.AddComponent<Tinted>();
  t.color.a = 0.8f;
  FadeOutAlpha fade(&t, 0.5f);
  fade.Begin();
  TickFrames(world, fade, 5);
  // Five frames are 0.25 s, half the duration, so half of 0.8 is left.
  EXPECT_NEAR(t.color.a, 0.4f, 1e-4);
  TickFrames(world, fade, 5);
  EXPECT_NEAR(t.color.a, 0.0f, 1e-6);
  EXPECT_FALSE(fade.Active());
  // Goes back to the alpha the fade started from, 0.8, not to full opacity.
  fade.Reset();
  EXPECT_FLOAT_EQ(t.color.a, 0.8f);

  o.transform().localScale = {3, 3, 3};
  FadeOutScale shrink(&o, 0);  // zero duration: gone at the first tick
  shrink.Begin();
  TickFrames(world, shrink, 1);
  EXPECT_FLOAT_EQ(o.transform().localScale.x, 0);
  EXPECT_FALSE(shrink.Active());
  shrink.Reset();
  EXPECT_FLOAT_EQ(o.transform().localScale.y, 3);
}
