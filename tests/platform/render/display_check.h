#pragma once
// Window tests need a real display (the launcher gives them a virtual one). Without one SDL falls back to
// drawing into memory, which the offscreen tests already cover.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/render/render_device.h"

namespace Platform {

// True when SDL can show windows on a real (or virtual X) display; otherwise says why not. The video
// subsystem stays up for the rest of the test program, so the window tests do not restart it each time.
inline bool DisplayAvailable(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("no display: ") + SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string video = driver ? driver : "";
  if (video == "offscreen" || video == "dummy") {
    why = "no display (SDL video driver \"" + video + "\")";
    return false;
  }
  return true;
}

// A window of the given size for screenshot tests; null (with `error` saying why) when none opens.
inline std::unique_ptr<RenderDevice> OpenWindow(int width, int height, const char* title, std::string& error) {
  RenderDeviceOptions options;
  options.width = width;
  options.height = height;
  options.title = title;
  return RenderDevice::Create(options, error);
}

}  // namespace Platform
