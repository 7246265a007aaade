/*
 * Rumbles one game controller through SDL. Vibrate gets its pad from Open on each call, so a pad
 * that was unplugged is replaced and one plugged in later is found. The handle stays in a
 * file-wide variable until a later call finds it detached or Release closes it.
 */
#include "platform/device/controller_rumble.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/log.h"

namespace Platform::ControllerRumble {
namespace {

SDL_GameController* controller = nullptr;

SDL_GameController* Open() {
  if (controller && SDL_GameControllerGetAttached(controller)) return controller;
  if (controller) {
    SDL_GameControllerClose(controller);
    controller = nullptr;
  }
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning("Game controllers are not available: ", SDL_GetError());
    return nullptr;
  }
  // Controllers connected since the last look are seen once SDL has looked at its devices.
  SDL_GameControllerUpdate();
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // A failed open leaves null here, and the loop goes on to the next device.
    controller = SDL_GameControllerOpen(i);
    if (controller) break;
  }
  return controller;
}

}  // namespace

int Vibrate(std::int64_t milliseconds, int amplitude) {
  SDL_GameController* pad = Open();
  if (!pad) return -1;
  // Android amplitudes run 1..255; SDL's motor strength 0..65535.
  const int strength = amplitude == kDefaultAmplitude ? 0xC000 : std::clamp(amplitude, 1, 255) * 257;
  const auto duration = static_cast<Uint32>(std::clamp<std::int64_t>(milliseconds, 0, 0xFFFF));
  // 255 * 257 is exactly 65535 and 1 gives 257, so the product fits; an amplitude of 0 counts as
  // 1.
  const auto motor = static_cast<Uint16>(strength);
  if (SDL_GameControllerRumble(pad, motor, motor, duration) != 0) return -1;
  return 0;
}

void Release() {
  if (controller) SDL_GameControllerClose(controller);
  controller = nullptr;
}

}  // namespace Platform::ControllerRumble
