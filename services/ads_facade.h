#pragma once
// Typed calls of the advertising SDK class "com.orbelin.vessa.ads.AdsFacade". Answers come later, on
// the SDK's thread, through `events` and the per-request callbacks.
#include <memory>
#include <string>

#include "services/ad_callbacks.h"
#include "services/ads_facade_events.h"
#include "services/base_facade.h"

namespace VessaCore {

class AdsFacade final : public BaseFacade {
 public:
  static constexpr const char* kClassName = "com.orbelin.vessa.ads.AdsFacade";
  // Made on the first read; lives until the process ends.
  static AdsFacade& Instance();

  const std::shared_ptr<AdsFacadeEvents> events;

  // Sends (current activity, AdsIds::EnableTesting, events).
  void Init();
  void HideBanner(const std::string& placementId, bool top);
  void LoadRewarded(const std::string& placementId, std::shared_ptr<AdCallbackLoad> callback);
  void LoadRewardedInter(const std::string& placementId, std::shared_ptr<AdCallbackLoad> callback);
  void ShowRewarded(const std::string& placementId, std::shared_ptr<AdCallbackShow> callback);
  void ShowRewardedInter(const std::string& placementId, std::shared_ptr<AdCallbackShow> callback);
  // The answer arrives later through the callback, not as a result.
  void IsRewardedInterLoaded(const std::string& placementId, std::shared_ptr<AdCallbackIsLoaded> callback);

 private:
  AdsFacade();
};

}  // namespace VessaCore
