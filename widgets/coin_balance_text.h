#pragma once
// Shows the player's coin balance (SaveData) in decimal in a text element (a label or a rich-text label),
// when it starts and at every fixed-rate step, so a change of the balance shows within one step. Does
// nothing while the text element or the save component is missing.
#include <string>

#include "data/save_data.h"
#include "platform/core/component.h"

namespace Kovo {

template <typename Text>
class CoinBalanceText : public Platform::Component {
 public:
  // The text element written to (scene reference).
  Text* txtCoins = nullptr;

 protected:
  void Start() override { Refresh(); }
  void FixedUpdate() override { Refresh(); }

 private:
  void Refresh() {
    const SaveData* save = SaveData::Instance();
    if (!txtCoins || !save) return;
    const long long value = save->GetCoins();
    if (value == _shown) return;
    _shown = value;
    txtCoins->SetText(std::to_string(value));
  }
  // The value last written, so an unchanged value costs no text work.
  long long _shown = -1;
};

}  // namespace Kovo
