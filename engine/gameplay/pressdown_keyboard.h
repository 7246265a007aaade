#pragma once
// Plays the pressdown buttons from the keyboard's three lanes on the desktop: a lane key going down
// presses its button's touch area, going up lifts it. Keys cannot slide, so a key pressed on the lane of
// the next note of a chain being followed plays that note as a slide would.
#include <vector>

#include "platform/core/component.h"

namespace Kovo {

class PressdownTouchArea;

class PressdownKeyboard : public Platform::Component {
 public:
  // The touch areas, found by their lane; the scene fills it.
  std::vector<PressdownTouchArea*> areas;

 protected:
  void Update() override;

 private:
  PressdownTouchArea* AreaOfLane(int lane) const;
};

}  // namespace Kovo
