#pragma once
// The scene flow (CustomSceneManager): the one way the screens change scenes. It loads the content the next
// scene depends on first, and drops a request made while a change is under way. It installs itself here
// while it exists.
#include <string>
#include <string_view>

#include "platform/core/connection.h"

namespace Kovo {

struct SceneFlowConnection : Platform::Connection<SceneFlowConnection> {
  static constexpr std::string_view kSubsystem = "scene flow";

  virtual ~SceneFlowConnection() = default;
  // Requests a change to the named scene. False when nothing changes: no such scene, or another change is
  // under way; the caller then stays where it is.
  virtual bool ChangeScene(const std::string& scene) = 0;
};

}  // namespace Kovo
