#pragma once
// Typed calls of the sharing SDK class "com.orbelin.vessa.facebook.FacebookFacade", with its listener, a
// bridge proxy of "com.orbelin.vessa.facebook.FacebookCallback" that handles no callback, and opening the
// social page, which needs no SDK call.
#include <memory>

#include "platform/android/files/java_object.h"
#include "services/base_facade.h"

namespace VessaCore {

class FacebookFacadeEvents final : public Platform::JavaProxy {
 public:
  static constexpr const char* kInterfaceName = "com.orbelin.vessa.facebook.FacebookCallback";
  FacebookFacadeEvents() : JavaProxy(kInterfaceName) {}
};

class FacebookFacade final : public BaseFacade {
 public:
  static constexpr const char* kClassName = "com.orbelin.vessa.facebook.FacebookFacade";
  // Package name of the social network's Android app.
  static constexpr const char* kSocialAppPackage = "com.facebook.katana";
  static FacebookFacade& Instance();

  const std::shared_ptr<FacebookFacadeEvents> events;

  // Sends (current activity, events).
  void Init();
  // SDK ShareFacebookLink with FacebookIds::GameUrlToShare.
  void ShareGamePageLink();
  // Opens the social page through the engine's open-address function: in the social app when it is
  // installed (FacebookIds::PageUrlFacebookProtocol), else on the web (FacebookIds::PageUrl).
  void OpenPageToLike();

 private:
  FacebookFacade();
};

}  // namespace VessaCore
