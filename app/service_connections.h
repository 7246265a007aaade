#pragma once
// Connects the game's service connections (gameplay, the in-game screen, the results screens, the save data)
// to the platform services while they live: installed when this long-lived component wakes, dropped when it
// goes. Each subsystem's connection sits in a file of its own.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/connection.h"
#include "platform/core/event.h"

namespace Kovo::App {

// What a subsystem's connection keeps while it is installed: the connection objects (owned here, so their
// tokens never outlive them) and its subscriptions to game events.
struct InstalledConnections {
  std::vector<std::shared_ptr<void>> services;
  std::vector<Platform::ConnectionToken> tokens;
  Platform::SubscriptionBag subscriptions;

  // Keeps `service` and installs it as its connection interface.
  template <typename Interface, typename Service> void Install(std::shared_ptr<Service> service) {
    tokens.push_back(Interface::Install(*service));
    services.push_back(std::move(service));
  }
  // Tokens first: a connection is gone before the object behind it.
  void Clear() {
    tokens.clear();
    subscriptions.Clear();
    services.clear();
  }
};

class ServiceConnections : public Platform::Component {
 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  InstalledConnections _installed;
  bool _connected = false;
};

// Analytics: level start and end, restart, loss, custom events, coins earned and spent, the total score.
void ConnectAnalytics(InstalledConnections& installed);
// Device functions: vibration on hits, the save file's disk-full toast.
void ConnectDevice(InstalledConnections& installed);
// Social services: achievements, the leaderboard, liking and sharing.
void ConnectSocial(InstalledConnections& installed);
// Remote configuration: the values the gameplay and the screens read.
void ConnectRemoteConfig(InstalledConnections& installed);
// The older editions' data the save data takes over once.
void ConnectLegacyData(InstalledConnections& installed);
// The rating prompt of the results screen.
void ConnectRatePrompt(InstalledConnections& installed);

}  // namespace Kovo::App
