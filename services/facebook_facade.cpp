/*
 * Hands the sharing SDK its activity, listener and link, and opens the social page through the
 * engine instead of the SDK.
 */
#include "services/facebook_facade.h"

#include "platform/core/application.h"
#include "services/android_utils.h"
#include "services/service_ids.h"

namespace VessaCore {

using Platform::JavaValue;

FacebookFacade& FacebookFacade::Instance() {
  static FacebookFacade m_instance;
  return m_instance;
}

FacebookFacade::FacebookFacade() : BaseFacade(kClassName), events(std::make_shared<FacebookFacadeEvents>()) {}

void FacebookFacade::Init() {
  // The cast gives JavaValue a pointer to the JavaObject base, so the listener is wrapped as an
  // object.
  CallMethodOnFacade("Init", {JavaValue(AndroidUtils::GetAndroidActivity()),
                              JavaValue(std::static_pointer_cast<Platform::JavaObject>(events))});
}

void FacebookFacade::ShareGamePageLink() {
  CallMethodOnFacade("ShareFacebookLink", {JavaValue(FacebookIds::GameUrlToShare())});
}

void FacebookFacade::OpenPageToLike() {
  // Asked again on each call, so installing or removing the app takes effect at once; an exception
  // from the check means nothing is opened.
  const bool appInstalled = AndroidUtils::CheckPackageAppIsPresent(kSocialAppPackage);
  Platform::Application::OpenURL(appInstalled ? FacebookIds::PageUrlFacebookProtocol() : FacebookIds::PageUrl());
}

}  // namespace VessaCore
