#pragma once
// The offscreen software device the frame benchmarks draw into: the game's 540x960 portrait size. On
// failure the benchmark is skipped with SDL's reason and nullptr is returned.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/render/render_device.h"

namespace KovoBench {

inline std::unique_ptr<Platform::RenderDevice> PortraitDevice(benchmark::State& state) {
  std::string error;
  Platform::RenderDeviceOptions options;
  options.headless = true;
  options.width = 540;
  options.height = 960;
  auto device = Platform::RenderDevice::Create(options, error);
  if (!device) state.SkipWithError(error.c_str());
  return device;
}

// A real 540x960 window (SDL's software renderer unless `software` is false), for the frame benchmarks that
// measure what a player's window costs. Skipped without a display (run it under xvfb-run).
inline std::unique_ptr<Platform::RenderDevice> PortraitWindow(benchmark::State& state, const char* title,
                                                               bool software = true) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display");
    return nullptr;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy") {
    state.SkipWithError("no display (run it under xvfb-run)");
    return nullptr;
  }
  Platform::RenderDeviceOptions options;
  options.width = 540;
  options.height = 960;
  options.software = software;
  options.resizable = false;
  options.title = title;
  std::string error;
  auto device = Platform::RenderDevice::Create(options, error);
  if (!device) state.SkipWithError(error.c_str());
  return device;
}

}  // namespace KovoBench
