#pragma once
// Frame rate and screen settings of the first scene: when created it turns vertical sync off, sets the
// target frame rate to `maxFPS` and keeps the screen from sleeping. The splash sets 60 frames per second as
// it is created too; whichever of the two is created later decides.
#include "platform/core/component.h"

namespace Kovo {

class ChangeTargetFrameRate : public Platform::Component {
 public:
  int maxFPS = 30;

 protected:
  void Awake() override;
};

}  // namespace Kovo
