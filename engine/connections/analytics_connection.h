#pragma once
// What gameplay and the screens tell analytics (FireBaseManager): the moments of a song, and the custom
// events, bare or with one parameter. Analytics installs itself here while it exists.
#include <string_view>

#include "platform/core/connection.h"

namespace Kovo {

struct AnalyticsConnection : Platform::Connection<AnalyticsConnection> {
  static constexpr std::string_view kSubsystem = "analytics";

  virtual ~AnalyticsConnection() = default;
  // A song (level) starts.
  virtual void LogStartLevel() = 0;
  // The song was won.
  virtual void LogEndLevel() = 0;
  // The song was lost ("LevelLose").
  virtual void LogLevelLose() = 0;
  // The song was restarted from the pause panel ("RestartLevel").
  virtual void LogRestartLevel() = 0;
  // A custom event without parameters (the SDK's LogCustomEvent(name)).
  virtual void LogCustomEvent(std::string_view name) = 0;
  // A custom event with one parameter (the SDK's LogCustomEvent(name, parameter, value)).
  virtual void LogCustomEvent(std::string_view name, std::string_view parameter, std::string_view value) = 0;
};

}  // namespace Kovo
