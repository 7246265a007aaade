// The desktop's vibrator is a game controller's rumble: a virtual controller of SDL stands in for a
// real one and records what it was asked to do.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/device/controller_rumble.h"

namespace Platform {
namespace {

// Holds the strengths of the latest request and a running count. Nothing resets the count, so the
// check for exactly one call relies on no earlier rumble in this process.
struct Rumble {
  int calls = 0;
  Uint16 low = 0, high = 0;
};
Rumble rumble;

// SDL takes a return value of 0 as success.
int OnRumble(void*, Uint16 low, Uint16 high) {
  ++rumble.calls;
  rumble.low = low;
  rumble.high = high;
  return 0;
}

TEST(ControllerRumbleTest, NoControllerMeansNoVibrator) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  ControllerRumble::Release();
  // Runs from the highest index down, because detaching a device shifts the ones after it.
  for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
    if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
  if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real controller is connected";
  EXPECT_EQ(ControllerRumble::Vibrate(100, 10), -1);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST(ControllerRumbleTest, AConnectedControllerRumblesWithTheAmplitudesStrength) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test pad";
  desc.Rumble = &OnRumble;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(index));

  EXPECT_EQ(ControllerRumble::Vibrate(120, 255), 0);
  EXPECT_EQ(rumble.calls, 1);
  // An amplitude of up to 255 is stretched to 16 bits by a factor of 257: 255 * 257 = 65535, or
  // 0xFFFF, and 10 gives 2570.
  EXPECT_EQ(rumble.low, 0xFFFF);
  EXPECT_EQ(rumble.high, 0xFFFF);
  EXPECT_EQ(ControllerRumble::Vibrate(50, 10), 0);
  EXPECT_EQ(rumble.low, 10 * 257);
  EXPECT_EQ(ControllerRumble::Vibrate(50, ControllerRumble::kDefaultAmplitude), 0);
  // 0xC000 is not a multiple of 257, so the default amplitude is a case of its own.
  EXPECT_EQ(rumble.low, 0xC000);

  // Unplugged: no vibrator any more.
  ControllerRumble::Release();
  // The controller is released first, so it is not still held when its device disappears.
  SDL_JoystickDetachVirtual(index);
  EXPECT_EQ(ControllerRumble::Vibrate(50, 10), -1);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace Platform
