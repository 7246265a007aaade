#pragma once
// The popup of the won-song screen that hands over the song's coins: Collect closes it (the coins are
// already paid), Double shows a rewarded video and pays the coins once more when it was watched. Double is
// only offered while a rewarded video can be shown.
#include <memory>

#include "platform/core/event.h"
#include "platform/ui/rich_label.h"
#include "widgets/popup_controller.h"

namespace Platform {
class GameObject;
}  // namespace Platform

namespace Kovo {

class CollectCoinsLevelWonController : public PopupController {
 public:
  // Scene references: the coin amount label, and the Double button's object.
  Platform::RichLabel* m_TxtCoins = nullptr;
  Platform::GameObject* m_BtnDoubleCollect = nullptr;

  // Raised when the doubling video was watched and the coins paid again.
  Platform::Event<> onRewardedEarned;

  // Shows the popup with this many coins.
  void Show(int Coins);
  // Button handlers.
  void btnCollect_Click();
  void btnDoubleCollect_Click();
  // Pays the coins again, raises onRewardedEarned and closes.
  void DoubleCollect();

  int Coins() const { return m_coins; }

 private:
  int m_coins = 0;
  // Expires with the popup, so a video answer that comes after the scene is gone does nothing.
  std::shared_ptr<char> _lifetime = std::make_shared<char>();
};

}  // namespace Kovo
