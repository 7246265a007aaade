/*
 * Polls the application's settings and hands on those that differ from the values remembered from
 * the last call.
 */
#include "app/display_settings.h"

#include "app/frame_pacer.h"
#include "platform/core/application.h"
#include "platform/core/log.h"

namespace Kovo::App {

void DisplaySettings::Apply() {
  const int fps = Platform::Application::TargetFrameRate();
  const int vSync = Platform::Application::VSyncCount();
  const int sleep = Platform::Application::SleepTimeout();
  if (fps != _fps) {
    _fps = fps;
    _pacer.SetFps(fps);
    Platform::Log::Info("Target frame rate: ", _pacer.Fps(), " frames per second");
  }
  if (vSync != _vSync) {
    // Remembered before the attempt, so a refusal is logged once per change, not every frame.
    _vSync = vSync;
    if (_renderer && SDL_RenderSetVSync(_renderer, vSync > 0 ? 1 : 0) != 0)
      Platform::Log::Warning("Vertical sync couldn't be turned ", vSync > 0 ? "on" : "off", ": ", SDL_GetError());
  }
  // Zero may already be the setting, so `_first` forces the first call through.
  if (_first || sleep != _sleep) {
    _first = false;
    _sleep = sleep;
    if (sleep == Platform::Application::kNeverSleep) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  }
}

}  // namespace Kovo::App
