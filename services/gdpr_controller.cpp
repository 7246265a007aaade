/*
 * Decides on the splash scene whether the game may go on, must ask for consent, or must first ask
 * the endpoint where the player is. Start takes a stored acceptance straight to GoOn and otherwise
 * runs LocationCheck, which ends in the popup or in GoOn. Accepting in the popup also leads to
 * GoOn, which waits for the content system and raises the event a single time. The preferences
 * carry the acceptance and the area between runs and to the settings screen.
 */
#include "services/gdpr_controller.h"

#include "platform/android/files/java_object.h"
#include "platform/content/content_system.h"
#include "platform/core/application.h"
#include "platform/core/build_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/net/web_request.h"
#include "services/android_utils.h"
#include "services/bool_text.h"
#include "services/consent_answer/consent_answer.h"

namespace Kovo {
namespace {

using Platform::Log;
using Platform::Prefs;

}  // namespace

void GdprController::Awake() {
  // A value set by the scene wins; the build setting only fills an empty one.
  if (UrlGoogleService.empty()) UrlGoogleService = Platform::BuildSettings::GetString("consentEndpoint");
  if (!contentReady) {
    // GoOn polls this while it waits, so it has to stay cheap and bear being called many times.
    contentReady = [] {
      auto& content = Platform::ContentSystem::Instance();
      (void)content.InitializeAsync();  // starts it if nothing has yet; the same operation otherwise
      return content.IsInitializationDone();
    };
  }
  // Hidden until the check has decided, so a player who need not be asked doesn't see it flash up.
  ShowPopup(false);
}

void GdprController::Start() {
  _started = true;
  bool legacy = false;
  try {
    legacy = IsConsentAcceptedLegacy();
  } catch (const std::exception& e) {
    // Without the older edition's answer the player is asked again, never let through unasked.
    Log::Warning("The older edition's consent couldn't be read: ", e.what());
  }
  if (legacy) {
    // Copied to this edition's key, so the single test below covers both kinds of acceptance.
    Prefs::SetInt(kAcceptedKey, 1);
    Prefs::Save();
  }
  if (Prefs::GetInt(kAcceptedKey, 0) == 1) {
    _goOn = StartRoutine(GoOn());
  } else {
    _check = StartRoutine(LocationCheck());
  }
}

Platform::Routine GdprController::LocationCheck() {
  bool isEu = false;
  // Starts out true, so each path without a clear answer ends in the popup; only a parsed false
  // turns it off.
  bool showPopup = true;
  if (UrlGoogleService.empty()) {
    Log::Info("Consent: no endpoint is set; the place of the request counts as unknown");
  } else {
    Platform::WebRequest::Options options;
    // Zero or a negative value becomes one second.
    options.timeoutSeconds = TimeOut > 0 ? TimeOut : 1;
    options.maxBodyBytes = ConsentAnswer::kMaximumBytes;
    auto request = Platform::WebRequest::Get(UrlGoogleService, options);
    co_await request;
    // A failed connection (no network, a time-out) tells nothing; an error page is read like an answer.
    if (request->GetResult() == Platform::WebRequest::Result::ConnectionError ||
        request->GetResult() == Platform::WebRequest::Result::Aborted) {
      Log::Info("Consent: the endpoint couldn't be reached: ", request->Error());
    } else {
      const std::string& text = request->Text();
      Log::Info("eu web: ", ConsentAnswer::LoggedText(text));
      // This tests whether there is an answer, not its value: an optional holding false still
      // enters the block. An error page that isn't the expected JSON leaves the popup on.
      if (auto inArea = ConsentAnswer::InArea(text)) {
        isEu = *inArea;
        // Written only for a real answer, so a missing key keeps meaning "unknown".
        Prefs::SetInt(kIsEuKey, isEu ? 1 : 0);
        Prefs::Save();
        if (!isEu) {
          // Cleared before the wait, so the ShowPopup at the end doesn't open the popup after the
          // game has gone on.
          showPopup = false;
          co_await GoOn();
        }
      }
    }
  }
  Log::Info("is_eu: ", VessaCore::BoolText(isEu));
  ShowPopup(showPopup);
}

Platform::Routine GdprController::GoOn() {
  // After a click the popup stays visible until the content is ready, and only then is it hidden.
  co_await Platform::WaitUntil([this] { return contentReady(); });
  ShowPopup(false);
  // Once only, whichever way the game went on (a stored acceptance, the button, a clear answer).
  if (_wentOn) co_return;
  // Set before the event is raised, so a GoOn entered from a subscriber finds it and stops.
  _wentOn = true;
  onConcentAccepted.Raise();
}

void GdprController::AcceptAndPlay_Click() {
  Prefs::SetInt(kAcceptedKey, 1);
  Prefs::Save();
  // Further clicks during the wait for content start no second routine.
  if (!_goOn.Running()) _goOn = StartRoutine(GoOn());
}

void GdprController::PrivacyPolicy_Click() {
  Platform::Application::OpenURL(Platform::BuildSettings::GetString("privacyPolicyUrl"));
}

void GdprController::ShowPopup(bool show) {
  if (popupContainer) popupContainer->SetActive(show);
}

bool GdprController::ShouldIShowGDPRButtonInSettings() {
  // -1 stands for an area never stored. A stored 0 without acceptance gives false; 0 with
  // acceptance gives true, so that consent can still be revoked.
  const int isEu = Prefs::GetInt(kIsEuKey, -1);
  return isEu == -1 || isEu == 1 || Prefs::GetInt(kAcceptedKey, 0) == 1;
}

void GdprController::RevokeConsent() {
  Prefs::DeleteKey(kAcceptedKey);
  Prefs::DeleteKey(kIsEuKey);
  Prefs::Save();
  Platform::Application::Quit();
}

bool GdprController::IsConsentAcceptedLegacy() {
  using Platform::JavaValue;
  auto activity = VessaCore::AndroidUtils::GetAndroidActivity();
  if (!activity) throw Platform::JavaException("java.lang.NullPointerException", "there is no current activity");
  // Mode 0 is Android's private mode, and the false passed to getBoolean is the answer when the
  // key was never written.
  auto preferences = activity->Call("getSharedPreferences", {JavaValue("ConsentSDK"), JavaValue(std::int32_t{0})}).AsObject();
  const bool accepted = preferences->Call("getBoolean", {JavaValue("consentAccepted"), JavaValue(false)}).AsBoolean();
  Log::Info("Legacy consent sdk consentAccepted: ", VessaCore::BoolText(accepted));
  return accepted;
}

void RevokeConsentPopupController::RevokeConsent_click() {
  GdprController::RevokeConsent();
  Log::Info("RevokeConsent_click");
}

}  // namespace Kovo
