/*
 * Reads the coin balance from the save at start and on every fixed step, and rewrites the text
 * only when the number differs from _shown.
 */
#include "shell/widgets/coins_panel_controller.h"

#include <string>

#include "data/save_data.h"

namespace Kovo {

void CoinsPanelController::Start() { Refresh(); }

void CoinsPanelController::FixedUpdate() { Refresh(); }

void CoinsPanelController::Refresh() {
  const SaveData* save = SaveData::Instance();
  if (!txtCoins || !save) return;
  const long long value = save->GetCoins();
  // _shown changes only once both label and save exist, so a late one still gets its first text.
  if (value == _shown) return;
  _shown = value;
  txtCoins->SetText(std::to_string(value));
}

}  // namespace Kovo
