#pragma once
// The main menu's offline-earnings popup: on the first menu visit of a run it pays the coins of the absence
// (OfflineEarnings) when there are any, with a second button that doubles them for a rewarded video. It
// shares its object with a PopupController, which shows and hides it. The back key collects: closing the popup
// never loses the coins.
#include <functional>
#include <memory>
#include <string_view>

#include "monetization/offline_earnings.h"
#include "platform/core/component.h"

namespace Platform {
class GameObject;
class Label;
}  // namespace Platform

namespace Kovo {

class PopupController;

class OfflineEarningsPopupController : public Platform::Component {
 public:
  // Set by the scene: the amount's label, the double button (shown only while advertising is there to show
  // a video) and the interface button sound.
  Platform::Label* m_TxtCoins = nullptr;
  Platform::GameObject* m_BtnDoubleCollect = nullptr;
  std::function<void()> buttonSound;
  // The clock the absence is measured by (tests set their own).
  std::function<OfflineEarnings::Time()> clock = &OfflineEarnings::Now;

  // Called when the main menu is created, after the older editions' data was taken over: evaluates once
  // per run (SessionData::collectCoinsShowed) and shows the popup when the absence earned at least a coin;
  // else, and on every later visit, hides it.
  void EvaluateAndShow();
  // Adds the coins and hides the popup.
  void btnCollect_Click();
  // Shows a rewarded video: watched, it adds twice the coins in one addition and hides the popup; declined,
  // the popup stays with both buttons.
  void btnDoubleCollect_Click();
  void SetCoins(std::string_view text);

  // The coins found at the last evaluation.
  int Coins() const { return m_coins; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Collect(int coins);
  PopupController* Popup();

  int m_coins = 0;
  // The coins of this evaluation are paid (one button press pays once), or a video for them is showing.
  bool _paid = false;
  bool _waitingForVideo = false;
  std::shared_ptr<OfflineEarningsPopupController*> _alive;
};

}  // namespace Kovo
