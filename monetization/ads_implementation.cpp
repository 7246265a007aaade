/*
 * Passes the game's ad requests to AdsFacade under fixed placement ids and brings the show, close
 * and is-loaded answers back from the SDK's thread to the main loop. Awake makes one instance the
 * owner of the subscription and the connection, Start asks for the first ads, and a close event
 * leads to the next load. Callbacks that may outlive the component carry a weak copy of _alive and
 * lock it inside the posted task, so the test and the use sit together on the main loop.
 */
#include "monetization/ads_implementation.h"

#include "platform/android/main_loop_queue.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "services/ad_callbacks.h"
#include "services/ads_facade.h"
#include "services/service_ids.h"

namespace Kovo {

using VessaCore::AdCallbackLoad;
using VessaCore::AdCallbackShow;
using VessaCore::AdsFacade;
using VessaCore::AdsIds;

namespace {

void Nothing() {}

// The action is taken by value so that the coroutine's frame owns it; a reference could dangle
// once the caller returns while the routine is still suspended.
Platform::Routine AfterOneFrame(std::function<void()> action) {
  co_await Platform::NextFrame();
  action();
}

}  // namespace

// A duplicate returns before it has a token, a subscription or a connection, so the later methods
// tell it apart by comparing instance with this.
void AdsImplementation::Awake() {
  if (instance && instance != this) {
    Platform::GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  // The shared pointer owns only a small cell holding this, not the component itself; resetting it
  // makes each weak copy fail to lock.
  _alive = std::make_shared<AdsImplementation*>(this);
  Platform::GameObject::DontDestroyOnLoad(&gameObject());
  // Comes before the subscription, because the close handler posts to this queue.
  Platform::MainLoopQueue::EnsureInstalled();
  auto& events = *AdsFacade::Instance().events;
  // The SDK raises these on its own thread; the reload reads the game's state, so it runs on the main loop.
  _subscriptions += events.onAdClosedEvent.Subscribe([alive = std::weak_ptr<AdsImplementation*>(_alive)](const std::string& adId) {
    Platform::MainLoopQueue::Post([alive, adId] {
      if (auto self = alive.lock()) (*self)->OnAdClosed(adId);
    });
  });
  // Subscribed before Init, as the facade asks, so no callback meets a subscription being made.
  AdsFacade::Instance().Init();
  _connection = AdsConnection::Install(*this);
}

// Skips a duplicate that Awake turned away, which would otherwise request both formats a second
// time.
void AdsImplementation::Start() {
  if (instance != this) return;
  LoadRewarded(Nothing, Nothing);
  LoadRewardedInter(Nothing, Nothing);
}

// Only the published instance takes anything down; a duplicate's end must leave instance pointing
// at the live one. Once _alive is reset, tasks already waiting in the queue find the token expired
// and do nothing.
void AdsImplementation::OnDestroy() {
  if (instance != this) return;
  _connection.Reset();
  _subscriptions.Clear();
  _alive.reset();
  instance = nullptr;
}

void AdsImplementation::OnAdClosed(const std::string& adId) {
  // Both tests run: a placement named for both formats reloads both.
  if (adId == AdsIds::Rewarded_Mediation_Aug2020()) LoadRewarded(Nothing, Nothing);
  if (adId == AdsIds::InterstitialRewarded()) LoadRewardedInter(Nothing, Nothing);
}

// Unlike the show outcomes, these callbacks get no hop to the main loop here, so a caller passing
// real work must allow for the thread they arrive on.
void AdsImplementation::LoadRewarded(Action onLoaded, Action onFailedToLoad) {
  AdsFacade::Instance().LoadRewarded(AdsIds::Rewarded_Mediation_Aug2020(),
                                     std::make_shared<AdCallbackLoad>(std::move(onLoaded), std::move(onFailedToLoad)));
}

void AdsImplementation::LoadRewardedInter(Action onLoaded, Action onFailedToLoad) {
  AdsFacade::Instance().LoadRewardedInter(AdsIds::InterstitialRewarded(),
                                          std::make_shared<AdCallbackLoad>(std::move(onLoaded), std::move(onFailedToLoad)));
}

// Wraps each outcome in the same path: the SDK's call posts a task, the task locks the token and
// starts a routine, and the routine runs the action one frame later. If the token has expired by
// the time the task runs, neither outcome reaches the caller.
std::shared_ptr<AdCallbackShow> AdsImplementation::ShowListener(Action callback, Action callBackCanceled) const {
  // Called on the SDK's thread, possibly after this component went: they hold only the liveness token.
  auto onMainLoopNextFrame = [alive = std::weak_ptr<AdsImplementation*>(_alive)](Action action) {
    return [alive, action = std::move(action)] {
      // Routines start on the main thread only: the SDK's thread hands the start over, and the routine then
      // waits its frame.
      Platform::MainLoopQueue::Post([alive, action] {
        if (auto self = alive.lock()) (void)(*self)->StartRoutine(AfterOneFrame(action));
      });
    };
  };
  return std::make_shared<AdCallbackShow>(Nothing, onMainLoopNextFrame(std::move(callback)),
                                          onMainLoopNextFrame(std::move(callBackCanceled)));
}

void AdsImplementation::ShowRewarded(Action callback, Action callBackCanceled) {
  AdsFacade::Instance().ShowRewarded(AdsIds::Rewarded_Mediation_Aug2020(), ShowListener(std::move(callback), std::move(callBackCanceled)));
}

void AdsImplementation::ShowRewardedInter(Action callback, Action callBackCanceled) {
  AdsFacade::Instance().ShowRewardedInter(AdsIds::InterstitialRewarded(), ShowListener(std::move(callback), std::move(callBackCanceled)));
}

// The token serves only as a test here: once the component is gone the listener is not called at
// all. Unlike a show outcome, the answer waits for no extra frame after its posted task.
void AdsImplementation::IsRewardedInterLoaded(std::function<void(bool loaded)> listener) {
  auto answer = std::make_shared<VessaCore::AdCallbackIsLoaded>(
      [alive = std::weak_ptr<AdsImplementation*>(_alive), listener = std::move(listener)](bool loaded) {
        Platform::MainLoopQueue::Post([alive, listener, loaded] {
          if (alive.lock()) listener(loaded);
        });
      });
  AdsFacade::Instance().IsRewardedInterLoaded(AdsIds::InterstitialRewarded(), std::move(answer));
}

void AdsImplementation::ShowInterstitial(const Action& callback) {
  // Calling an empty std::function throws, so the test lets callers pass none.
  if (callback) callback();
}

void AdsImplementation::LoadAndShowInterstitialFirstLoading(const Action& onContinue, float) {
  if (onContinue) onContinue();
}

void AdsImplementation::HideBanner() { AdsFacade::Instance().HideBanner(AdsIds::Banner_Mediation_Aug2020_Bottom(), false); }

void AdsImplementation::PreloadRewardedVideos() {
  LoadRewarded(Nothing, Nothing);
  LoadRewardedInter(Nothing, Nothing);
}

// The builder is looked up at each call, so it may be set after Awake has published the
// connection.
MoreCoinsPopupLink AdsImplementation::BuildMoreCoinsPopup(Platform::Transform& canvas) {
  return popupBuilder ? popupBuilder(canvas) : MoreCoinsPopupLink{};
}

}  // namespace Kovo
