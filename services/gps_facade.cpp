/*
 * Forwards game-service calls to the SDK class by method name and turns the SDK's listener
 * callbacks into C++ events. The first use of Instance builds the listener and hands it to the SDK
 * with the current activity, so later calls come after the SDK side was asked to start. Answers
 * come back through OnInvoke, which raises the event matching the callback's name.
 */
#include "services/gps_facade.h"

#include "platform/core/log.h"
#include "services/android_utils.h"

namespace VessaCore {

using Platform::JavaValue;
using Platform::Log;
using Platform::RequireArgumentCount;

JavaValue GPSFacadeListener::OnInvoke(std::string_view method, Platform::JavaArgs args) {
  if (method == "onConnected") {
    RequireArgumentCount(kInterfaceName, method, args, 0);
    Log::Info("GPS Connected OK!");
    onConnectedEvent.Raise();
    return {};
  }
  if (method == "onFailedToConnect") {
    // Must stay ahead of the args[0] read below, which relies on the message being there.
    RequireArgumentCount(kInterfaceName, method, args, 1);
    const std::string& message = args[0].AsString();
    Log::Info("GPS onFailedToConnect with error: ", message);
    onFailedToConnectEvent.Raise(message);
    return {};
  }
  if (method == "onDisconnected") {
    RequireArgumentCount(kInterfaceName, method, args, 0);
    Log::Info("GPS Disconnected OK!");
    onDisconnectedEvent.Raise();
    return {};
  }
  return JavaProxy::OnInvoke(method, args);
}

GPSFacade& GPSFacade::Instance() {
  static GPSFacade m_instance;
  return m_instance;
}

// The member initialisers run before the body, so Init already has a listener to send.
GPSFacade::GPSFacade() : BaseFacade(kClassName), events(std::make_shared<GPSFacadeListener>()) { Init(); }

void GPSFacade::Init() {
  CallMethodOnFacade("Init", {JavaValue(AndroidUtils::GetAndroidActivity()),
                              JavaValue(std::static_pointer_cast<Platform::JavaObject>(events))});
}

void GPSFacade::SignIn() { CallMethodOnFacade("SignIn"); }
void GPSFacade::UnlockAchievement(const std::string& achievement) { CallMethodOnFacade("UnlockAchievement", {JavaValue(achievement)}); }
void GPSFacade::ShowAchievements() { CallMethodOnFacade("ShowAchievements"); }
void GPSFacade::ShowLeaderboards() { CallMethodOnFacade("ShowLeaderboards"); }

void GPSFacade::SendScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score) {
  CallMethodOnFacade("SendScoreToLeaderboard", {JavaValue(leaderboardId), JavaValue(score)});
}

}  // namespace VessaCore
