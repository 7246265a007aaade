#pragma once
// A window the size of a phone held upright (540x960) for a test's world: saves the frame on show under
// test_output/screens/<language>/ and lists the texts that do not fit (drawn_text_check.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/render_device.h"
#include "platform/ui/canvas.h"
#include "tests/platform/render/display_check.h"
#include "tests/scenes/drawn_text_check.h"

namespace Kovo::Testing {

// A window the size of a phone held upright, for either fixture's world.
class PortraitWindow {
 public:
  bool Open(Platform::World& world, std::string& why) {
    if (!Platform::DisplayAvailable(why)) return false;
    Platform::RenderDeviceOptions options;
    options.width = 540;
    options.height = 960;
    options.title = "Kovo screens";
    options.resizable = false;
    device = Platform::RenderDevice::Create(options, why);
    if (!device) return false;
    device->Install(world);
    return true;
  }
  // Saves the frame on show as test_output/screens/<language>/<name>.png and lists what does not fit.
  std::vector<std::string> Check(const std::string& language, const std::string& name) {
    const auto dir = std::filesystem::path(KOVO_BINARY_DIR) / "test_output" / "screens" / language;
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(device->SaveScreenshot((dir / (name + ".png")).string(), &error)) << error;
    const DrawnScreen screen = CollectScreen();
    lastDrawn = DrawnTexts(screen, Platform::Canvas::PixelScale(device->CanvasViewport()));
    return TextFitProblems(screen, lastDrawn);
  }
  // Whether a text of the language table was drawn (the screen is really in the language).
  bool Drew(const std::string& text) const {
    for (const DrawnText& d : lastDrawn)
      if (d.text == text) return true;
    return false;
  }

  std::unique_ptr<Platform::RenderDevice> device;
  std::vector<DrawnText> lastDrawn;
};

// The problems, one per line, for a failure message.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "\n  " + line;
  return out;
}

}  // namespace Kovo::Testing
