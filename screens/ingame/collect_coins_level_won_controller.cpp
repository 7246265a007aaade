/*
 * Fills the coin popup, then closes it either directly or after a rewarded video that pays the
 * same amount again.
 */
#include "screens/ingame/collect_coins_level_won_controller.h"

#include <string>

#include "data/save_data.h"
#include "platform/core/game_object.h"
#include "screens/ingame/results_services.h"

namespace Kovo {

void CollectCoinsLevelWonController::Show(int Coins) {
  m_coins = Coins;
  if (m_TxtCoins) m_TxtCoins->SetText(std::to_string(Coins));
  // Asked anew on each showing, since availability can change.
  if (m_BtnDoubleCollect) m_BtnDoubleCollect->SetActive(ResultsServices::RewardedVideoAvailable());
  PopupController::Show();
}

void CollectCoinsLevelWonController::btnCollect_Click() {
  ResultsServices::PlaySoundButton();
  Hide();
}

void CollectCoinsLevelWonController::btnDoubleCollect_Click() {
  ResultsServices::PlaySoundButton();
  // A cancelled video leaves the popup as it is, with both buttons.
  std::weak_ptr<char> alive = _lifetime;
  // The callback tests `alive` before it touches `this`, which may be gone by the time the video
  // ends.
  ResultsServices::ShowRewarded(
      [this, alive] {
        if (!alive.expired()) DoubleCollect();
      },
      [] {});
}

void CollectCoinsLevelWonController::DoubleCollect() {
  if (SaveData* save = SaveData::Instance()) save->AddCoins(m_coins);
  onRewardedEarned.Raise();
  Hide();
}

}  // namespace Kovo
