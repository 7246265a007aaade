// The frame rate settings: the splash's 60 and ChangeTargetFrameRate's maxFPS (the later one wins, with
// vertical sync off and the screen kept awake), and a windowed run's pacer following them.
#include <gtest/gtest.h>

#include <chrono>

#include "app/display_settings.h"
#include "app/frame_pacer.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "menus/change_target_frame_rate.h"
#include "menus/splash_controller.h"

namespace Kovo::App {
namespace {

class FrameRateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Log::SetEchoToStderr(false);
    Platform::Application::SetTargetFrameRate(144);
    Platform::Application::SetVSyncCount(1);
    Platform::Application::SetSleepTimeout(Platform::Application::kSystemSetting);
  }
  void TearDown() override {
    Platform::Application::SetTargetFrameRate(60);
    Platform::Application::SetVSyncCount(0);
    Platform::Application::SetSleepTimeout(Platform::Application::kSystemSetting);
    Platform::Log::SetEchoToStderr(true);
  }
};

TEST_F(FrameRateTest, TheLaterOfTheSplashAndChangeTargetFrameRateSetsTheRateAndThePacerFollows) {
  struct Case {
    const char* name;
    bool splashFirst;
    int expected;
  };
  for (const Case& c : {Case{"ChangeTargetFrameRate created after the splash", true, 30},
                        Case{"the splash created after ChangeTargetFrameRate", false, 60}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    Platform::World world;
    {
      Platform::World::ConstructionScope scope(world);
      auto addSplash = [] { Platform::GameObject::Create("Splash").AddComponent<SplashController>().nextScene = ""; };
      if (c.splashFirst) addSplash();
      Platform::GameObject::Create("FrameRate").AddComponent<ChangeTargetFrameRate>();  // maxFPS 30 by default
      if (!c.splashFirst) addSplash();
    }
    EXPECT_EQ(Platform::Application::TargetFrameRate(), c.expected);
    EXPECT_EQ(Platform::Application::VSyncCount(), 0);
    EXPECT_EQ(Platform::Application::SleepTimeout(), Platform::Application::kNeverSleep);

    FramePacer pacer(144);
    DisplaySettings display(pacer, nullptr);
    display.Apply();
    EXPECT_EQ(pacer.Fps(), c.expected);
  }
}

TEST_F(FrameRateTest, ThePacerTakesANewRateFromTheNextDeadlineOnAndKeepsItInRange) {
  FramePacer pacer(1);  // its first deadline is a second away
  pacer.SetFps(500);
  const auto start = std::chrono::steady_clock::now();
  (void)pacer.WaitForNextFrame();
  // The deadline set with the old period moved with the new one: no wait of most of a second.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
  pacer.SetFps(0);
  EXPECT_EQ(pacer.Fps(), 1);
  pacer.SetFps(100000);
  EXPECT_EQ(pacer.Fps(), FramePacer::kMaxFps);
}

}  // namespace
}  // namespace Kovo::App
