#pragma once
// Shows the player's coin balance in a label (see CoinBalanceText).
#include "platform/ui/label.h"
#include "widgets/coin_balance_text.h"

namespace Kovo {

class CoinsPanelController : public CoinBalanceText<Platform::Label> {};

}  // namespace Kovo
