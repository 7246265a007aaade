/*
 * Polls the saved coin balance at start and on every fixed step, and passes it to the rich-text
 * label only after a change.
 */
#include "shell/widgets/coins_panel_controller_rich_text.h"

#include <string>

#include "data/save_data.h"

namespace Kovo {

void CoinsPanelControllerRichText::Start() { Refresh(); }

void CoinsPanelControllerRichText::FixedUpdate() { Refresh(); }

void CoinsPanelControllerRichText::Refresh() {
  const SaveData* save = SaveData::Instance();
  if (!txtCoins || !save) return;
  const long long value = save->GetCoins();
  // Missing references return before this point, so _shown never records a value that was not
  // written.
  if (value == _shown) return;
  _shown = value;
  txtCoins->SetText(std::to_string(value));
}

}  // namespace Kovo
