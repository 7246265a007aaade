/*
 * Hands the count-in's text to the rich-text label, if one is set.
 */
#include "screens/results/coin_animation_holder_kovo2.h"

namespace Kovo {

void CoinAnimationHolderKovo2::SetCoinCounterText(const std::string& text) {
  if (m_CoinCounterText) m_CoinCounterText->SetText(text);
}

}  // namespace Kovo
