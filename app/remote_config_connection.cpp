// Remote configuration behind the values gameplay and the screens read.
#include "app/service_connections.h"
#include "engine/connections/remote_config_connection.h"
#include "platform/android/files/java_value.h"
#include "platform/core/log.h"
#include "services/remote_config.h"
#include "services/remote_config_facade.h"

namespace Kovo::App {
namespace {

struct SdkRemoteConfig final : RemoteConfigConnection {
  std::optional<std::string> RemoteValue(std::string_view key) override {
    if (!RemoteConfig::Instance()) return std::nullopt;
    try {
      return VessaCore::RemoteConfigFacade::Instance().GetStringValue(std::string(key));
    } catch (const Platform::JavaException& e) {
      // The gameplay goes on with the key's default.
      Platform::Log::Warning("Remote value ", key, " couldn't be read: ", e.what());
      return std::nullopt;
    }
  }
};

}  // namespace

void ConnectRemoteConfig(InstalledConnections& installed) {
  installed.Install<RemoteConfigConnection>(std::make_shared<SdkRemoteConfig>());
}

}  // namespace Kovo::App
