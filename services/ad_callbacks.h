#pragma once
// Per-request listeners of the advertising SDK, one made by the caller for each load, show or
// is-loaded question: bridge proxies of "com.orbelin.vessa.ads.AdCallbackLoad", "AdCallbackShow" and
// "AdCallbackIsLoaded". Their actions run on the SDK's thread and are called without a test for their
// absence, so every slot must hold a real action.
#include <functional>

#include "platform/android/files/java_object.h"

namespace VessaCore {

using Action = std::function<void()>;

// Logs "AdCallbackLoad OnAdLoaded" or "AdCallbackLoad OnAdFailedToLoad", then runs the matching action.
class AdCallbackLoad final : public Platform::JavaProxy {
 public:
  static constexpr const char* kInterfaceName = "com.orbelin.vessa.ads.AdCallbackLoad";
  AdCallbackLoad(Action onAdLoaded, Action onAdFailedToLoad);

  Action onAdLoaded;
  Action onAdFailedToLoad;

 protected:
  Platform::JavaValue OnInvoke(std::string_view method, Platform::JavaArgs args) override;
};

// Runs the matching action, then logs "AdCallbackShow OnContinueWithFlow", "... OnRewardedEarned" or
// "... OnRewardedDeclined".
class AdCallbackShow final : public Platform::JavaProxy {
 public:
  static constexpr const char* kInterfaceName = "com.orbelin.vessa.ads.AdCallbackShow";
  AdCallbackShow(Action onContinueWithFlow, Action onRewardedEarned, Action onRewardedDeclined);
  // Only the flow goes on; the reward outcomes do nothing.
  explicit AdCallbackShow(Action onContinueWithFlow);

  Action onContinueWithFlow;
  Action onRewardedEarned;
  Action onRewardedDeclined;

 protected:
  Platform::JavaValue OnInvoke(std::string_view method, Platform::JavaArgs args) override;
};

// Runs onResult(isLoaded), then logs "AdCallbackIsLoaded result: " followed by "True" or "False".
class AdCallbackIsLoaded final : public Platform::JavaProxy {
 public:
  static constexpr const char* kInterfaceName = "com.orbelin.vessa.ads.AdCallbackIsLoaded";
  explicit AdCallbackIsLoaded(std::function<void(bool)> onResult);

  std::function<void(bool)> onResult;

 protected:
  Platform::JavaValue OnInvoke(std::string_view method, Platform::JavaArgs args) override;
};

}  // namespace VessaCore
