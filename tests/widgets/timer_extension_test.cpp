/*
 * Checks that a delayed callback follows scaled game time, runs once and is dropped when its host
 * component is destroyed.
 */
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "widgets/timer_extension.h"

using namespace Platform;
using Kovo::TimerExtension;

TEST(TimerExtensionTest, CallbackRunsOnceAfterScaledDelayAndStopsWithItsComponent) {
  struct Host : Component {};
  World world;
  GameObject& o = GameObject::Create("host");
  Host& host = o.AddComponent<Host>();
  int calls = 0;
  TimerExtension::StartWaitTime(host, 0.5f, [&] { ++calls; });
  Time::SetTimeScale(0.5f);  // half speed: 0.5 s of game time takes 60 frames of 1/60 s
  // 59 frames at half speed give about 0.492 s, just short of the delay.
  for (int i = 0; i < 59; ++i) world.RunFrame(1.0 / 60);
  EXPECT_EQ(calls, 0);
  world.RunFrame(1.0 / 60);
  // The 60th frame reaches 0.5 s; this extra one leaves room for rounding.
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(calls, 1);
  for (int i = 0; i < 100; ++i) world.RunFrame(1.0 / 60);
  EXPECT_EQ(calls, 1);

  TimerExtension::StartWaitTime(host, 0.1f, [&] { ++calls; });
  TimerExtension::StartWaitTime(host, 0.1f, nullptr);  // no callback: nothing to run, no crash
  // Destroyed before the 0.1 s have passed.
  GameObject::Destroy(&o);
  for (int i = 0; i < 60; ++i) world.RunFrame(1.0 / 60);
  EXPECT_EQ(calls, 1);
}
