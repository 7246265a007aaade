/*
 * Classifies hits by the tuning's timing bounds and counts them together with the combo.
 */
#include "engine/gameplay/combo_count_container.h"

#include <algorithm>

#include "engine/config/tuning.h"

namespace Kovo {

ComboCountContainer::ComboCountContainer() : hitTypes(Tuning().ScoresNormalNote().size(), 0) {}

int ComboCountContainer::Add(float hitDistance) {
  const std::vector<float>& bounds = Tuning().ComboHitDistanceValue();
  int hitType = static_cast<int>(hitTypes.size()) - 1;
  // The first bound that fits wins, so the bounds must ascend. With bounds 0.05 and 0.1 and three
  // classes, 0.07 gives class 1 and 0.2 stays in class 2.
  for (size_t i = 0; i < bounds.size() && i < hitTypes.size(); ++i) {
    if (hitDistance <= bounds[i]) {
      hitType = static_cast<int>(i);
      break;
    }
  }
  if (hitType < 0) return 0;  // a tuning without timing classes counts nothing
  ++hitTypes[static_cast<size_t>(hitType)];
  ++currentCombo;
  bestCombo = std::max(bestCombo, currentCombo);
  return hitType;
}

void ComboCountContainer::Reset() {
  bestCombo = 0;
  currentCombo = 0;
  std::fill(hitTypes.begin(), hitTypes.end(), 0);
}

}  // namespace Kovo
