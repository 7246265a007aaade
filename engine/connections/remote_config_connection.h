#pragma once
// Remote configuration (RemoteConfig over its facade): the current text of a remote key. It installs itself
// here while it exists; until then every key reads its built-in default (see RemoteValues).
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/connection.h"

namespace Kovo {

struct RemoteConfigConnection : Platform::Connection<RemoteConfigConnection> {
  static constexpr std::string_view kSubsystem = "remote configuration";

  virtual ~RemoteConfigConnection() = default;
  // The current text of a key, or nothing to use its default.
  virtual std::optional<std::string> RemoteValue(std::string_view key) = 0;
};

}  // namespace Kovo
