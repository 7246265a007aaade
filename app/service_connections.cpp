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
  ConnectAnalytics(_subscriptions);
  ConnectDevice(_subscriptions);
  ConnectSocial();
  ConnectRemoteConfig();
}

void ServiceConnections::OnDestroy() {
  if (!_connected) return;
  DisconnectAnalytics();
  DisconnectDevice();
  DisconnectSocial();
  DisconnectRemoteConfig();
  _subscriptions.Clear();
  connected = _connected = false;
}

}  // namespace Kovo::App
