#pragma once
// The advertising SDK's listener: a bridge proxy implementing "com.orbelin.vessa.ads.AdsFacadeEvents".
// Each callback logs its line and raises its event, on the SDK's thread; subscribers that touch the game
// move the work to the main loop themselves. Subscribe before AdsFacade.Init, so no callback meets a
// subscription being made.
#include <string>

#include "platform/android/files/java_object.h"
#include "platform/core/event.h"

namespace VessaCore {

class AdsFacadeEvents final : public Platform::JavaProxy {
 public:
  static constexpr const char* kInterfaceName = "com.orbelin.vessa.ads.AdsFacadeEvents";
  AdsFacadeEvents() : JavaProxy(kInterfaceName) {}

  Platform::Event<> onSdkInitEvent;
  Platform::Event<const std::string&> onSdkFailedToInitEvent;
  Platform::Event<const std::string&> onAdLoadedEvent;
  Platform::Event<const std::string&, const std::string&> onAdFailedToLoadEvent;
  Platform::Event<const std::string&> onAdClosedEvent;
  Platform::Event<const std::string&> onAdOpenedEvent;
  Platform::Event<const std::string&> onAdVideoStartedEvent;
  Platform::Event<const std::string&> onRewardedEarnedEvent;
  Platform::Event<const std::string&> onRewardedDeclinedEvent;

 protected:
  Platform::JavaValue OnInvoke(std::string_view method, Platform::JavaArgs args) override;
};

}  // namespace VessaCore
