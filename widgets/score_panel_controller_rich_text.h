#pragma once
// Shows the player's total score (SaveData) in decimal in a rich-text label, when it starts and every frame.
// Does nothing while the label or the save component is missing.
#include "platform/core/component.h"
#include "platform/ui/rich_label.h"

namespace Kovo {

class ScorePanelControllerRichText : public Platform::Component {
 public:
  // The label written to (scene reference).
  Platform::RichLabel* txtScore = nullptr;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Refresh();
  // The value last written, so an unchanged value costs no text work.
  long long _shown = -1;
};

}  // namespace Kovo
