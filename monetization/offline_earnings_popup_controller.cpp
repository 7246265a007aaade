/*
 * Shows the coins earned while away and pays them once, either as they are or doubled after a
 * rewarded video. EvaluateAndShow fixes the amount in m_coins, the collect button or the back key
 * pays it through Collect, and the double button waits for the video's outcome first. Two flags
 * guard the payment: _paid stops a second one, and _waitingForVideo holds off the single collect
 * while a video is pending.
 */
#include "monetization/offline_earnings_popup_controller.h"

#include <string>

#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/connections/ads_connection.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/label.h"
#include "widgets/popup_controller.h"

namespace Kovo {

void OfflineEarningsPopupController::Awake() { _alive = std::make_shared<OfflineEarningsPopupController*>(this); }

// From here on a video's reward takes the path that pays SaveData directly, without touching this
// component.
void OfflineEarningsPopupController::OnDestroy() { _alive.reset(); }

PopupController* OfflineEarningsPopupController::Popup() { return GetComponent<PopupController>(); }

void OfflineEarningsPopupController::EvaluateAndShow() {
  SessionData* session = SessionData::Instance();
  PopupController* popup = Popup();
  if (session && session->collectCoinsShowed) {
    if (popup) popup->Hide();
    return;
  }
  // Evaluate also moves the stored time, so from here m_coins is the only record of the amount. An
  // absence of 3 h 20 min gives 6 coins, 5 h is capped at 8, and 26 h gives 4, as whole days drop
  // out.
  m_coins = OfflineEarnings::Evaluate(clock ? clock() : OfflineEarnings::Now());
  _paid = false;
  if (m_coins >= 1) {
    SetCoins(std::to_string(m_coins));
    if (m_BtnDoubleCollect) m_BtnDoubleCollect->SetActive(AdsConnection::IsConnected());
    if (popup) popup->Show();
  } else if (popup) {
    popup->Hide();
  }
  // Set even when nothing was earned, so a later call in the session only hides the popup.
  if (session) session->collectCoinsShowed = true;
}

void OfflineEarningsPopupController::Update() {
  if (Platform::Input::BackKeyDown() && !_waitingForVideo) btnCollect_Click();
}

void OfflineEarningsPopupController::SetCoins(std::string_view text) {
  if (m_TxtCoins) m_TxtCoins->SetText(text);
}

void OfflineEarningsPopupController::Collect(int coins) {
  if (_paid) return;
  _paid = true;
  if (SaveData* save = SaveData::Instance())
    save->AddCoins(coins);
  else
    Platform::Log::Error("Offline earnings: no save data; ", coins, " coins are not added");
  if (PopupController* popup = Popup()) popup->Hide();
}

void OfflineEarningsPopupController::btnCollect_Click() {
  if (buttonSound) buttonSound();
  // A single collect now would set _paid, and Collect would then refuse the doubled amount when
  // the video ends.
  if (_waitingForVideo) return;
  Collect(m_coins);
}

void OfflineEarningsPopupController::btnDoubleCollect_Click() {
  if (buttonSound) buttonSound();
  if (_paid || _waitingForVideo) return;
  AdsConnection* ads = AdsConnection::Get();
  if (!ads) return;  // no video can come: the popup stays with its single collect
  // The answer comes frames later, perhaps after the menu went: the coins are paid even then.
  _waitingForVideo = true;
  std::weak_ptr<OfflineEarningsPopupController*> alive = _alive;
  // Computed before the video and captured by value, since m_coins may be gone when the answer
  // comes; 6 coins become 12.
  const int doubled = 2 * m_coins;
  ads->ShowRewarded(
      [alive, doubled] {
        if (auto self = alive.lock()) {
          (*self)->_waitingForVideo = false;
          (*self)->Collect(doubled);
        } else if (SaveData* save = SaveData::Instance()) {
          save->AddCoins(doubled);
        }
      },
      [alive] {
        // A declined video pays nothing and leaves the popup open, so the player can still collect
        // the single amount or try again.
        if (auto self = alive.lock()) (*self)->_waitingForVideo = false;
      });
}

}  // namespace Kovo
