#pragma once
// The coin count-in with a rich-text counter label.
#include "platform/ui/rich_label.h"
#include "screens/results/coin_animation_holder.h"

namespace Kovo {

class CoinAnimationHolderKovo2 : public CoinAnimationHolder {
 public:
  // The counter label (scene reference).
  Platform::RichLabel* m_CoinCounterText = nullptr;

 protected:
  void SetCoinCounterText(const std::string& text) override;
};

}  // namespace Kovo
