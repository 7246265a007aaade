#pragma once
// Shows the player's coin balance (SaveData) in decimal in a rich-text label, when it starts and at every
// fixed-rate step, so a change of the balance shows within one step. Does nothing while the label or the save
// component is missing.
#include "platform/core/component.h"
#include "platform/ui/rich_label.h"

namespace Kovo {

class CoinsPanelControllerRichText : public Platform::Component {
 public:
  // The label written to (scene reference).
  Platform::RichLabel* txtCoins = nullptr;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void Refresh();
  // The value last written, so an unchanged value costs no text work.
  long long _shown = -1;
};

}  // namespace Kovo
