#pragma once
// The first scene of a run that skips the splash (a quick play, a scene asked for on the command line): it
// brings the long-lived components every later scene needs (the localization manager with the shipped language files, the configurator with the content's
// tuning, the save data, the session data, the scene flow and the content loader, which loads the song
// database), the platform services' components when the run has started them (desktop_services.h), and then
// either the component that starts a quick play's song or a change to the scene asked for. The splash scene
// brings the same long-lived components (LongLivedBuilder).
#include <functional>
#include <optional>
#include <string>

#include "app/quick_play.h"

namespace Kovo::App {

class BootScene {
 public:
  static constexpr const char* kName = "Boot";

  // Registers the scene; a quick play request makes it start that song once the song database is in, else a
  // scene name makes it change to that scene through the scene flow. A language code forces that language
  // instead of the device's.
  static void Register(std::optional<QuickPlay::Request> quickPlay, std::string language = {},
                       std::string thenScene = {});

  // Makes the long-lived components in the scene being built (a second copy of any removes itself).
  static std::function<void()> LongLivedBuilder(std::string language);
};

}  // namespace Kovo::App
