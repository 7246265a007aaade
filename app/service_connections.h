#pragma once
// Connects the game's service hooks (gameplay, the in-game screen, the results screens, the save data) to
// the platform services while they live: installed when this long-lived component wakes, cleared when it
// goes. Each subsystem's connection sits in a file of its own.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Kovo::App {

class ServiceConnections : public Platform::Component {
 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Platform::SubscriptionBag _subscriptions;
  bool _connected = false;
};

// Analytics: level start and end, restart, loss, coins earned and spent, the total score.
void ConnectAnalytics(Platform::SubscriptionBag& subscriptions);
void DisconnectAnalytics();
// Device functions: vibration on hits, the save file's disk-full toast.
void ConnectDevice(Platform::SubscriptionBag& subscriptions);
void DisconnectDevice();
// Social services: achievements, the leaderboard, liking and sharing.
void ConnectSocial();
void DisconnectSocial();
// Remote configuration: the values the gameplay and the screens read.
void ConnectRemoteConfig();
void DisconnectRemoteConfig();

}  // namespace Kovo::App
