/*
 * Shows the coin amount and runs the two ways out of the popup. Collect only closes it, while a
 * completed video leads through DoubleCollect, which pays the amount kept by Show.
 */
#include "screens/results/collect_coins_level_won_controller.h"

#include <string>

#include "data/save_data.h"
#include "engine/connections/ads_connection.h"
#include "platform/core/game_object.h"
#include "engine/connections/menu_sounds_connection.h"

namespace Kovo {

// Hides the base class's Show by name, hence the qualified call below, made once amount and button
// are set.
void CollectCoinsLevelWonController::Show(int Coins) {
  m_coins = Coins;
  if (m_TxtCoins) m_TxtCoins->SetText(std::to_string(Coins));
  if (m_BtnDoubleCollect) m_BtnDoubleCollect->SetActive(AdsConnection::IsConnected());
  PopupController::Show();
}

void CollectCoinsLevelWonController::btnCollect_Click() {
  if (MenuSoundsConnection* sounds = MenuSoundsConnection::Get()) sounds->PlaySoundButton();
  Hide();
}

void CollectCoinsLevelWonController::btnDoubleCollect_Click() {
  if (MenuSoundsConnection* sounds = MenuSoundsConnection::Get()) sounds->PlaySoundButton();
  AdsConnection* ads = AdsConnection::Get();
  if (!ads) return;
  // A cancelled video leaves the popup as it is, with both buttons.
  std::weak_ptr<char> alive = _lifetime;
  ads->ShowRewarded(
      [this, alive] {
        if (!alive.expired()) DoubleCollect();
      },
      [] {});
}

// Listeners hear of the doubling before the popup is told to hide.
void CollectCoinsLevelWonController::DoubleCollect() {
  if (SaveData* save = SaveData::Instance()) save->AddCoins(m_coins);
  onRewardedEarned.Raise();
  Hide();
}

}  // namespace Kovo
