#pragma once
// The start-up time a player feels: logs once how long after the process started the first frame came in
// which the main menu accepts input (its scene active, with its input dispatcher on). The benchmarks read
// the line; a maintainer finds it in every log.
#include <string>

namespace Platform {
class World;
}  // namespace Platform

namespace Kovo::App {

class StartUpTimer {
 public:
  static constexpr const char* kLogLine = "The menu accepts input ";
  // Seconds since the process started (its static initialisation).
  static double SinceProcessStart();
  // After each frame: logs the first one in which the menu accepts input.
  void OnFrame(const Platform::World& world);
  bool Done() const { return _done; }

 private:
  bool _done = false;
};

}  // namespace Kovo::App
