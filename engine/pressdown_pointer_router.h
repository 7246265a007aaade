#pragma once
// Feeds the pressdown buttons from the input system until the interface toolkit's event system delivers
// their pointer events: each frame every pointer is hit-tested against the touch areas (a finger going
// down, sliding onto or off an area, lifting), and the keyboard lanes press their buttons too. Fingers are
// followed one by one, so several lanes can be held at once.
#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/input/input_system.h"

namespace Kovo {

class PressdownTouchArea;

class PressdownPointerRouter : public Platform::Component {
 public:
  // The areas to route to; the scene fills it.
  std::vector<PressdownTouchArea*> areas;

 protected:
  void Update() override;

 private:
  PressdownTouchArea* AreaAt(Platform::Vector2 canvasPoint) const;
  PressdownTouchArea* AreaOfLane(int lane) const;

  // The area each pointer is on while pressed.
  std::array<PressdownTouchArea*, Platform::InputSystem::kMaxPointers> _over{};
};

}  // namespace Kovo
