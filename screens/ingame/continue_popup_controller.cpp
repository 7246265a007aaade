/*
 * Runs the continue offer: Update counts the time down once StartCounting is called, and the
 * outcome leaves through two events, one for buying and one for ending without a continue. Hide
 * stops the clock but raises neither event.
 */
#include "screens/ingame/continue_popup_controller.h"

#include <string>

#include "engine/config/configurator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/animator.h"
#include "platform/ui/label.h"
#include "engine/connections/menu_sounds_connection.h"

namespace Kovo {

void ContinuePopupController::Awake() {
  // Without a configurator the price label keeps the text it has.
  if (const auto* configurator = Engine::Config::Configurator::Instance())
    SetCoins(std::to_string(configurator->CoinsToBuyContinue()));
}

void ContinuePopupController::Show() {
  gameObject().SetActive(true);
  if (animatorController) animatorController->SetTrigger("Show");
}

void ContinuePopupController::Hide() {
  // Stopped at once, so the offer cannot time out while the hide animation plays.
  _counting = false;
  if (animatorController) animatorController->SetTrigger("Hide");
}

void ContinuePopupController::StartCounting() {
  _timeLeft = kDecisionSeconds;
  _counting = true;
  // No second count equals -1, so the next Update writes the label even when a new countdown
  // starts on the number last shown.
  _shownSeconds = -1;
}

void ContinuePopupController::CompletedHidded() { gameObject().SetActive(false); }

void ContinuePopupController::ContinueDeclined() { OnContinueEnded.Raise(); }

void ContinuePopupController::btnYes_Click() {
  Platform::Log::Info("Compro!");
  if (MenuSoundsConnection* sounds = MenuSoundsConnection::Get()) sounds->PlaySoundButton();
  // Hiding first stops the clock before listeners hear of the purchase, so no timeout follows it.
  Hide();
  OnContinueBuyed.Raise();
}

void ContinuePopupController::btnNo_Click() {
  Platform::Log::Info("NO Compro!");
  if (MenuSoundsConnection* sounds = MenuSoundsConnection::Get()) sounds->PlaySoundButton();
  OnContinueEnded.Raise();
}

void ContinuePopupController::SetCoins(const std::string& text) {
  if (m_TxtCoins) m_TxtCoins->SetText(text);
}

void ContinuePopupController::SetCounter(const std::string& text) {
  if (m_TxtCounter) m_TxtCounter->SetText(text);
}

void ContinuePopupController::Update() {
  if (!_counting) return;
  _timeLeft -= Platform::Time::DeltaTime();
  if (_timeLeft <= 0) {
    _timeLeft = 0;
    // Cleared before the event, so one countdown times out only once.
    _counting = false;
    OnContinueEnded.Raise();
  }
  // The label changes once a second, so the text is made only then.
  const int seconds = static_cast<int>(_timeLeft);
  // The fraction is cut off: 9.98 seconds left shows 9, and 0 shows through the last second.
  if (seconds != _shownSeconds) {
    _shownSeconds = seconds;
    SetCounter(std::to_string(seconds));
  }
}

}  // namespace Kovo
