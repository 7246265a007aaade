#pragma once
// Shows the player's total score (SaveData) in decimal in a plain label, once, when it starts. Does nothing
// while the label or the save component is missing.
#include "platform/core/component.h"
#include "platform/ui/label.h"

namespace Kovo {

class ScorePanelControllerText : public Platform::Component {
 public:
  // The label written to (scene reference).
  Platform::Label* txtScore = nullptr;

 protected:
  void Start() override;
};

}  // namespace Kovo
