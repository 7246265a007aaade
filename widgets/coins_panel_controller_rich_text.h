#pragma once
// Shows the player's coin balance in a rich-text label (see CoinBalanceText).
#include "platform/ui/rich_label.h"
#include "widgets/coin_balance_text.h"

namespace Kovo {

class CoinsPanelControllerRichText : public CoinBalanceText<Platform::RichLabel> {};

}  // namespace Kovo
