#pragma once
// A headless render device of a given size for tests; the test fails when it cannot be made.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/render_device.h"

namespace Platform::TestSupport {

inline std::unique_ptr<RenderDevice> Offscreen(int w = 90, int h = 160) {
  std::string error;
  RenderDeviceOptions options;
  options.headless = true;
  options.width = w;
  options.height = h;
  auto device = RenderDevice::Create(options, error);
  EXPECT_TRUE(device) << error;
  return device;
}

}  // namespace Platform::TestSupport
