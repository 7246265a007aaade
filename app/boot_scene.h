#pragma once
// The first scene of a run until the splash scene exists: it brings the long-lived components every later
// scene needs (the localization manager with the shipped language files, the configurator with the content's
// tuning, the save data, the session data, the scene flow and the content loader, which loads the song
// database), the platform services' components when the run has started them (desktop_services.h), and, for a
// quick play, the component that starts the song.
#include <optional>
#include <string>

#include "app/quick_play.h"

namespace Kovo::App {

class BootScene {
 public:
  static constexpr const char* kName = "Boot";

  // Registers the scene; a quick play request makes it start that song once the song database is in. A
  // language code forces that language instead of the device's.
  static void Register(std::optional<QuickPlay::Request> quickPlay, std::string language = {});
};

}  // namespace Kovo::App
