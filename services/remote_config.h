#pragma once
// Starts remote configuration and reacts to its first answers. A long-lived component: at creation it
// subscribes to the facade's events and hands the SDK the defaults. The SDK answers on its own thread;
// what touches the game (the player record, analytics calls) runs on the main loop.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Kovo {

class RemoteConfig : public Platform::Component {
 public:
  static RemoteConfig* Instance() { return instance; }

  // Subscribes to the values-updated and fetch-finished events, then initialises the SDK's side.
  void Init();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Values updated: logs the current "check_vessa".
  static void OnValuesUpdated();
  // A fetch finished, whatever its status: "daily_notified" when the daily notification is on, then
  // LogTutorialBegin on a first run.
  static void OnFetchFinished();

  static inline RemoteConfig* instance = nullptr;
  Platform::SubscriptionBag _subscriptions;
};

}  // namespace Kovo
