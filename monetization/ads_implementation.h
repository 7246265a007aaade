#pragma once
// The game's one entry point to ads. Lives for the whole run: prepares the rewarded video and the rewarded
// interstitial through AdsFacade, shows them on request and reports the outcome to the caller on the main
// loop, always in a later frame than the show call. After a rewarded format closes, it asks for the next one.
// It is what gameplay and the screens reach as their AdsConnection; the more-coins popup is built by the
// scene builder the app gives it.
#include <functional>
#include <memory>

#include "engine/connections/ads_connection.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace VessaCore {
class AdCallbackShow;
}  // namespace VessaCore

namespace Kovo {

class AdsImplementation : public Platform::Component, public AdsConnection {
 public:
  using Action = std::function<void()>;
  using PopupBuilder = std::function<MoreCoinsPopupLink(Platform::Transform& canvas)>;

  static AdsImplementation* Instance() { return instance; }

  // Builds the more-coins popup under a HUD canvas; without one the HUD offers no video for coins.
  PopupBuilder popupBuilder;

  void LoadRewarded(Action onLoaded, Action onFailedToLoad);
  void LoadRewardedInter(Action onLoaded, Action onFailedToLoad);
  // Exactly one of the two runs, on the main loop, a frame after the SDK answers; neither when it never does.
  void ShowRewarded(Action callback, Action callBackCanceled) override;
  void ShowRewardedInter(Action callback, Action callBackCanceled) override;
  // The SDK's answer, handed to the listener on the main loop.
  void IsRewardedInterLoaded(std::function<void(bool loaded)> listener) override;
  // This edition shows no interstitials: the flow goes on at once, in the calling frame.
  void ShowInterstitial(const Action& callback);
  void LoadAndShowInterstitialFirstLoading(const Action& onContinue, float timeOut);
  void LoadInterstitial() {}
  void ShowBanner() {}
  void HideBanner();

  // AdsConnection.
  void PreloadRewardedVideos() override;
  MoreCoinsPopupLink BuildMoreCoinsPopup(Platform::Transform& canvas) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // A show listener whose outcomes run on the main loop, a frame after they reach it, while this lives.
  std::shared_ptr<VessaCore::AdCallbackShow> ShowListener(Action callback, Action callBackCanceled) const;
  void OnAdClosed(const std::string& adId);

  static inline AdsImplementation* instance = nullptr;
  // Shared with the SDK's callbacks, which may outlive this component: they test it before touching it.
  std::shared_ptr<AdsImplementation*> _alive;
  Platform::SubscriptionBag _subscriptions;
  Platform::ConnectionToken _connection;
};

}  // namespace Kovo
