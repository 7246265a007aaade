#pragma once
// Privacy consent before play, on the splash scene. Players whose request the ad service's configuration
// endpoint places in the European Economic Area, or whose place it cannot tell (no network, a time-out,
// an answer without the field, no endpoint set), see the consent popup and go on once they accept; an
// acceptance is kept until revoked. Only a clear "outside the area" lets the game go on without one.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "services/consent_answer/consent_answer.h"

namespace Platform {
class GameObject;
}

namespace Kovo {

class GdprController : public Platform::Component {
 public:
  static constexpr const char* kAcceptedKey = "GDPR_Accepted";
  static constexpr const char* kIsEuKey = "GDPR_is_eu";
  // The endpoint's one field read.
  static constexpr const char* kEeaField = ConsentAnswer::kEeaField;

  // Time-out of the location request in seconds.
  int TimeOut = 1;
  // Raised once the game may go on; the splash scene subscribes when it is built.
  Platform::Event<> onConcentAccepted;
  // The ad service's configuration endpoint; the build setting "consentEndpoint" unless the scene sets one.
  std::string UrlGoogleService;
  // The consent popup.
  Platform::GameObject* popupContainer = nullptr;
  // Whether the content system has finished starting; the game goes on only then. The platform's content
  // system unless a test sets another.
  std::function<bool()> contentReady;

  // The popup's buttons.
  void AcceptAndPlay_Click();
  void PrivacyPolicy_Click();

  // Read by the settings screen: true unless the player is known to be outside the area and has not accepted.
  static bool ShouldIShowGDPRButtonInSettings();
  // Forgets the consent and the area, saves, and asks the application to quit.
  static void RevokeConsent();
  // The older edition's consent (its shared preferences "ConsentSDK", boolean "consentAccepted").
  static bool IsConsentAcceptedLegacy();

  // Started, and neither the location check nor the wait to go on is running (tests).
  bool Settled() const { return _started && !_check.Running() && !_goOn.Running(); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  Platform::Routine LocationCheck();
  Platform::Routine GoOn();
  void ShowPopup(bool show);

  Platform::RoutineHandle _check;
  Platform::RoutineHandle _goOn;
  bool _wentOn = false;
  bool _started = false;
};

// The revoke popup's confirm button, on the settings screen.
class RevokeConsentPopupController : public Platform::Component {
 public:
  void RevokeConsent_click();
};

}  // namespace Kovo
