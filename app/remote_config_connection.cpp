// Remote configuration behind the values gameplay and the screens read.
#include "app/service_connections.h"
#include "engine/gameplay_services.h"
#include "platform/android/java_value.h"
#include "platform/core/log.h"
#include "services/remote_config.h"
#include "services/remote_config_facade.h"

namespace Kovo::App {

void ConnectRemoteConfig() {
  GameplayServices::RemoteValue = [](std::string_view key) -> std::optional<std::string> {
    if (!RemoteConfig::Instance()) return std::nullopt;
    try {
      return VessaCore::RemoteConfigFacade::Instance().GetStringValue(std::string(key));
    } catch (const Platform::JavaException& e) {
      // The gameplay goes on with the key's default.
      Platform::Log::Warning("Remote value ", key, " couldn't be read: ", e.what());
      return std::nullopt;
    }
  };
}

void DisconnectRemoteConfig() { GameplayServices::RemoteValue = nullptr; }

}  // namespace Kovo::App
