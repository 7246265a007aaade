#pragma once
// The engine's own analytics service: custom events by a bare name ("LevelLose", "RestartLevel", ...),
// kept in the analytics log beside the service SDK's events (source "engine").
#include <string_view>

namespace Platform {

class Analytics {
 public:
  // Any thread.
  static void CustomEvent(std::string_view eventName);
};

}  // namespace Platform
