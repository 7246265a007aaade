/*
 * Receives the SDK's callbacks by method name and turns each into a log line and a typed event.
 * Callbacks with their own argument shape are tested first, and those carrying one ad id share a
 * table and a loop. A name matched by neither goes on to the base proxy.
 */
#include "services/ads_facade_events.h"

#include "platform/core/log.h"

namespace VessaCore {

using Platform::JavaValue;
using Platform::Log;

JavaValue AdsFacadeEvents::OnInvoke(std::string_view method, Platform::JavaArgs args) {
  if (method == "onSdkInit") {
    Platform::RequireArgumentCount(kInterfaceName, method, args, 0);
    Log::Info("AdsFacadeEvents onSdkInit");
    onSdkInitEvent.Raise();
    return {};
  }
  if (method == "onSdkFailedToInit") {
    // The argument count is checked before args is indexed, here and in the branches below.
    Platform::RequireArgumentCount(kInterfaceName, method, args, 1);
    const std::string& message = args[0].AsString();
    Log::Info("AdsFacadeEvents onSdkFailedToInit message: ", message);
    onSdkFailedToInitEvent.Raise(message);
    return {};
  }
  if (method == "onAdFailedToLoad") {
    Platform::RequireArgumentCount(kInterfaceName, method, args, 2);
    const std::string& adId = args[0].AsString();
    const std::string& message = args[1].AsString();
    Log::Info("AdsFacadeEvents onAdFailedToLoad adId: ", adId, " msg: ", message);
    onAdFailedToLoadEvent.Raise(adId, message);
    return {};
  }
  // The callbacks that carry only the ad's id.
  struct ByAdId {
    std::string_view method;
    // A pointer to member names the event without an object; the loop binds it to this listener
    // when it raises it.
    Platform::Event<const std::string&> AdsFacadeEvents::*event;
  };
  // Another callback with a single id needs just a row here, while one with other arguments needs
  // its own branch above.
  static constexpr ByAdId kByAdId[] = {
      {"onAdLoaded", &AdsFacadeEvents::onAdLoadedEvent},
      {"onAdClosed", &AdsFacadeEvents::onAdClosedEvent},
      {"onAdOpened", &AdsFacadeEvents::onAdOpenedEvent},
      {"onAdVideoStarted", &AdsFacadeEvents::onAdVideoStartedEvent},
      {"onRewardedEarned", &AdsFacadeEvents::onRewardedEarnedEvent},
      {"onRewardedDeclined", &AdsFacadeEvents::onRewardedDeclinedEvent},
  };
  for (const auto& entry : kByAdId) {
    if (entry.method != method) continue;
    Platform::RequireArgumentCount(kInterfaceName, method, args, 1);
    const std::string& adId = args[0].AsString();
    Log::Info("AdsFacadeEvents ", method, " adId: ", adId);
    (this->*entry.event).Raise(adId);
    return {};
  }
  // Reached when no name matched, which leaves the answer to JavaProxy.
  return JavaProxy::OnInvoke(method, args);
}

}  // namespace VessaCore
