/*
 * The first component to wake installs the connections and stays across scene loads; one that
 * wakes while it lives destroys its own object.
 */
#include "app/service_connections.h"

#include "platform/core/game_object.h"

namespace Kovo::App {
namespace {

bool connected = false;

}  // namespace

void ServiceConnections::Awake() {
  if (connected) {
    Platform::GameObject::Destroy(&gameObject());
    return;
  }
  connected = _connected = true;
  Platform::GameObject::DontDestroyOnLoad(&gameObject());
  ConnectAnalytics(_installed);
  ConnectDevice(_installed);
  ConnectSocial(_installed);
  ConnectRemoteConfig(_installed);
  ConnectLegacyData(_installed);
  ConnectRatePrompt(_installed);
}

void ServiceConnections::OnDestroy() {
  // A duplicate never set its _connected, so its end leaves the live connections alone.
  if (!_connected) return;
  _installed.Clear();
  connected = _connected = false;
}

}  // namespace Kovo::App
