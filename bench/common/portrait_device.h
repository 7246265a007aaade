#pragma once
// The offscreen software device the frame benchmarks draw into: the game's 540x960 portrait size. On
// failure the benchmark is skipped with SDL's reason and nullptr is returned.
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

}  // namespace KovoBench
