/*
 * Turns each typed request into one static call of the SDK class, chosen by method name, with the
 * C++ arguments packed into bridge values in the order they are sent. The single object is built
 * on first use, and its constructor makes the listener that Init later hands to the SDK. Whatever
 * the bridge returns is dropped here, so results reach the game only through the listener and the
 * callbacks.
 */
#include "services/ads_facade.h"

#include "services/android_utils.h"
#include "services/service_ids.h"

namespace VessaCore {

using Platform::JavaObject;
using Platform::JavaValue;

namespace {
// The parameter type converts a shared_ptr of a listener or callback to shared_ptr<JavaObject>, so
// one JavaValue constructor serves them all.
JavaValue Object(std::shared_ptr<JavaObject> object) { return JavaValue(std::move(object)); }
}  // namespace

AdsFacade& AdsFacade::Instance() {
  static AdsFacade m_instance;
  return m_instance;
}

AdsFacade::AdsFacade() : BaseFacade(kClassName), events(std::make_shared<AdsFacadeEvents>()) {}

void AdsFacade::Init() {
  // The SDK gets the same listener object that subscribers reach through the member, so what it
  // reports is raised where they subscribed.
  CallMethodOnFacade("Init", {Object(AndroidUtils::GetAndroidActivity()), JavaValue(AdsIds::EnableTesting()), Object(events)});
}

void AdsFacade::HideBanner(const std::string& placementId, bool top) {
  CallMethodOnFacade("HideBanner", {JavaValue(placementId), JavaValue(top)});
}

void AdsFacade::LoadRewarded(const std::string& placementId, std::shared_ptr<AdCallbackLoad> callback) {
  CallMethodOnFacade("LoadRewarded", {JavaValue(placementId), Object(std::move(callback))});
}

void AdsFacade::LoadRewardedInter(const std::string& placementId, std::shared_ptr<AdCallbackLoad> callback) {
  CallMethodOnFacade("LoadRewardedInter", {JavaValue(placementId), Object(std::move(callback))});
}

void AdsFacade::ShowRewarded(const std::string& placementId, std::shared_ptr<AdCallbackShow> callback) {
  CallMethodOnFacade("ShowRewarded", {JavaValue(placementId), Object(std::move(callback))});
}

void AdsFacade::ShowRewardedInter(const std::string& placementId, std::shared_ptr<AdCallbackShow> callback) {
  CallMethodOnFacade("ShowRewardedInter", {JavaValue(placementId), Object(std::move(callback))});
}

void AdsFacade::IsRewardedInterLoaded(const std::string& placementId, std::shared_ptr<AdCallbackIsLoaded> callback) {
  CallMethodOnFacade("IsRewardedInterLoaded", {JavaValue(placementId), Object(std::move(callback))});
}

}  // namespace VessaCore
