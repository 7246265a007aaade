#include "app/screenshot_taker.h"

#include "platform/core/log.h"
#include "platform/render/render_device.h"

namespace Kovo::App {

void ScreenshotTaker::OnFrame(double elapsedSeconds, Platform::RenderDevice& device) {
  if (_taken || elapsedSeconds < _at) return;
  _taken = true;
  // The device draws the current state again before reading it, so this works without a per-frame render.
  std::string error;
  if (device.SaveScreenshot(_path, &error)) {
    Platform::Log::Info("Screenshot at ", elapsedSeconds, " s saved to ", _path);
  } else {
    _failed = true;
    Platform::Log::Error("The screenshot couldn't be saved to ", _path, ": ", error);
  }
}

}  // namespace Kovo::App
