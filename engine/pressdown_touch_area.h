#pragma once
// The touch area of one pressdown button: a rectangle of the canvas (canvas units, origin bottom-left)
// whose pointer events go to GameUIInput with the button's lane.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Kovo {

class GameUIInput;

class PressdownTouchArea : public Platform::Component {
 public:
  int lane = 0;
  // The area: its bottom-left corner and size in canvas units.
  Platform::Vector2 min{0, 0};
  Platform::Vector2 size{0, 0};
  // Where the events go; the scene sets it.
  GameUIInput* input = nullptr;

  bool Contains(Platform::Vector2 canvasPoint) const;

  // The four pointer events of the area.
  void PointerDown();
  void PointerUp();
  void PointerEnter();
  void PointerExit();
};

}  // namespace Kovo
