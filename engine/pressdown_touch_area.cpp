/*
 * Turns pointer events on one rectangle into lane calls on the input object, dropping them while
 * none is set.
 */
#include "engine/pressdown_touch_area.h"

#include "engine/game_ui_input.h"

namespace Kovo {

bool PressdownTouchArea::Contains(Platform::Vector2 p) const {
  // Right and top edges are excluded, so of two areas sharing an edge only one contains a point on
  // it.
  return p.x >= min.x && p.x < min.x + size.x && p.y >= min.y && p.y < min.y + size.y;
}

void PressdownTouchArea::PointerDown() {
  if (input) input->ButtonPressDown(lane);
}

void PressdownTouchArea::PointerUp() {
  if (input) input->ButtonPressUp(lane);
}

void PressdownTouchArea::PointerEnter() {
  if (input) input->ButtonPressEnter(lane);
}

void PressdownTouchArea::PointerExit() {
  if (input) input->ButtonPressLeave(lane);
}

}  // namespace Kovo
