#pragma once
// Typed calls of the game-services SDK class "com.orbelin.vessa.gps.GPSFacade", and its listener, a
// bridge proxy of "com.orbelin.vessa.gps.GPSFacadeListener". Unlike the other facades this one starts
// the SDK side itself: the first read of Instance makes the listener and calls the SDK's Init.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/android/files/java_object.h"
#include "platform/core/event.h"
#include "services/base_facade.h"

namespace VessaCore {

class GPSFacadeListener final : public Platform::JavaProxy {
 public:
  static constexpr const char* kInterfaceName = "com.orbelin.vessa.gps.GPSFacadeListener";
  GPSFacadeListener() : JavaProxy(kInterfaceName) {}

  Platform::Event<> onConnectedEvent;
  Platform::Event<const std::string&> onFailedToConnectEvent;
  Platform::Event<> onDisconnectedEvent;

 protected:
  Platform::JavaValue OnInvoke(std::string_view method, Platform::JavaArgs args) override;
};

class GPSFacade final : public BaseFacade {
 public:
  static constexpr const char* kClassName = "com.orbelin.vessa.gps.GPSFacade";
  // The first read initialises the SDK's game-services side, exactly once.
  static GPSFacade& Instance();

  const std::shared_ptr<GPSFacadeListener> events;

  void SignIn();
  void UnlockAchievement(const std::string& achievement);
  // Open the SDK's own achievements and leaderboard views.
  void ShowAchievements();
  void ShowLeaderboards();
  void SendScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score);

 private:
  GPSFacade();
  // Sends (current activity, events).
  void Init();
};

}  // namespace VessaCore
