/*
 * Decides on each Show call whether the rating prompt is due, and leads the player through its
 * pages. The call count and the rated flag live in the player record and are saved at each change.
 * EvaluateRate reads the stars row and picks the next page; OnRateNow and OnCommentSend set the
 * rated flag before they turn to the device, so a failed opening does not bring the prompt back.
 * Hide leaves the flag alone.
 */
#include "monetization/rate_popup_controller.h"

#include <exception>
#include <limits>
#include <string>

#include "data/save_data.h"
#include "engine/connections/analytics_connection.h"
#include "engine/config/configurator.h"
#include "monetization/rate_popup_stars.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/input_field.h"
#include "services/native_bridge.h"

namespace Kovo {

void RatePopupController::Awake() { instance = this; }

// A newer prompt may have published itself before this one goes, so only its own registration is
// cleared.
void RatePopupController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

RatePopupController::~RatePopupController() {
  if (instance == this) instance = nullptr;
}

void RatePopupController::SetActive(Platform::GameObject* page, bool active) {
  if (page) page->SetActive(active);
}

bool RatePopupController::IsActive() const { return gameObject().ActiveInHierarchy(); }

void RatePopupController::Show() {
  SaveData* save = SaveData::Instance();
  if (!save) {
    Platform::Log::Error("RatePopupController: no save data; the prompt does not show");
    return;
  }
  PlayerValues& record = save->PlayerValues();
  const auto* config = Engine::Config::Configurator::Instance();
  const float times = config ? config->TimesToShowRatePopup() : Engine::Config::Configurator::Settings().TimesToShowRatePopup;
  // With times at 3, calls that find the count at 0 and 1 only raise it; the third finds 2, and 3
  // - 1 <= 2 shows the prompt.
  if (!record.userAlreadyRated && times - 1 <= static_cast<float>(record.countToShowRatePopup)) {
    record.countToShowRatePopup = 0;
    save->Save();
    // Hide switches off only the prompt's own object, so the page last open is still active inside
    // it; each page is set anew here.
    SetActive(ThanksPopup, false);
    SetActive(SendCommentPopup, false);
    SetActive(RateOnStorePopup, false);
    SetActive(PutStarsPopup, true);
    // Each showing starts with dark stars and the accept button waiting for a touch.
    if (stars) stars->Reset();
    gameObject().SetActive(true);
    return;
  }
  // Counted also once the player has rated: the counter only ever says how many calls passed.
  if (record.countToShowRatePopup < std::numeric_limits<int>::max()) ++record.countToShowRatePopup;
  save->Save();
}

// Three stars log Rate123 and open the feedback page, four log Rate45 and open the store page.
// Without a stars row the rating is 0, which takes the feedback path.
void RatePopupController::EvaluateRate() {
  SetActive(PutStarsPopup, false);
  _starsRated = stars ? stars->GetSelectedStars() : 0;
  AnalyticsConnection* analytics = AnalyticsConnection::Get();
  if (_starsRated < 4) {
    if (analytics) analytics->LogCustomEvent("Rate123");
    SetActive(SendCommentPopup, true);
  } else {
    if (analytics) analytics->LogCustomEvent("Rate45");
    SetActive(RateOnStorePopup, true);
  }
}

void RatePopupController::MarkRated() {
  if (SaveData* save = SaveData::Instance()) {
    save->PlayerValues().userAlreadyRated = true;
    save->Save();
  }
}

namespace {

// A device that fails to open the page or the mail is logged; the prompt goes on as if it had opened.
template <typename Call> void AskDevice(const char* what, Call call) {
  NativeBridge* device = NativeBridge::Instance();
  if (!device) {
    Platform::Log::Info("There is no device bridge to open the ", what, " with");
    return;
  }
  try {
    call(*device);
  } catch (const std::exception& error) {
    Platform::Log::Error("The ", what, " could not be opened: ", error.what());
  }
}

}  // namespace

void RatePopupController::OnRateNow() {
  MarkRated();
  AskDevice("store page", [](NativeBridge& device) { device.OpenStoreToRate(); });
  Hide();
}

void RatePopupController::OnCommentSend() {
  MarkRated();
  // The lambda may hold the text by reference because AskDevice calls it before returning.
  const std::string comment = TxtComment ? TxtComment->Text() : "";
  AskDevice("feedback mail", [&comment](NativeBridge& device) { device.OpenEmailAppToSendEmail(comment); });
  SetActive(SendCommentPopup, false);
  SetActive(ThanksPopup, true);
}

void RatePopupController::Hide() { gameObject().SetActive(false); }

void RatePopupController::PlayButtonSound() {
  if (buttonSound) buttonSound();
}

void RatePopupController::Update() {
  if (Platform::Input::BackKeyDown()) Hide();
}

}  // namespace Kovo
