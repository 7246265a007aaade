#pragma once
// The platform services of a run on the desktop: the analytics log, the Android side (activity and its
// interface thread) and the service SDK with its own thread, started once the run's world exists and
// stopped before the world ends, so that no SDK callback reaches a component being destroyed. The boot
// scene brings the services' long-lived components (BuildServiceObjects).
#include <string>

namespace Kovo::App {

class DesktopServices {
 public:
  // Main thread. Starts everything with the build settings' values.
  DesktopServices();
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  // Whether a run's services are up. Without them (tests that build the boot scene alone) no service
  // component is made and the game's hooks stay empty.
  static bool Running();
};

// Makes the long-lived service components in the scene being built: NativeBridge, the analytics, remote
// configuration, social and sharing managers, and the connections of the game's hooks to them.
void BuildServiceObjects();

}  // namespace Kovo::App
