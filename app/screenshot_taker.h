#pragma once
// Saves the frame shown at a given time of the run as a PNG, once, in a window or headless.
#include <string>

namespace Platform {
class RenderDevice;
}  // namespace Platform

namespace Kovo::App {

class ScreenshotTaker {
 public:
  ScreenshotTaker(std::string path, double atSeconds) : _path(std::move(path)), _at(atSeconds) {}

  // After every frame, with the run's elapsed time (real in a window, simulated headless): saves the
  // frame once that time is reached.
  void OnFrame(double elapsedSeconds, Platform::RenderDevice& device);
  bool Taken() const { return _taken; }
  // The picture could not be saved (logged).
  bool Failed() const { return _failed; }

 private:
  std::string _path;
  double _at;
  bool _taken = false;
  bool _failed = false;
};

}  // namespace Kovo::App
