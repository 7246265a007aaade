/*
 * Polls the keyboard lanes once per frame and passes each key edge to the first active touch area
 * of that lane; a lane without one is ignored.
 */
#include "engine/pressdown_keyboard.h"

#include "engine/pressdown_touch_area.h"
#include "platform/input/input_system.h"

namespace Kovo {

PressdownTouchArea* PressdownKeyboard::AreaOfLane(int lane) const {
  for (PressdownTouchArea* area : areas)
    if (area && area->lane == lane && area->IsActiveAndEnabled()) return area;
  return nullptr;
}

void PressdownKeyboard::Update() {
  const Platform::InputSystem* input = Platform::InputSystem::Current();
  if (!input) return;
  for (int lane = 0; lane < Platform::InputSystem::kLaneCount; ++lane) {
    PressdownTouchArea* area = nullptr;
    // Down goes before up, so a lane reporting both in one frame presses and then releases.
    if (input->GetLaneDown(lane) && (area = AreaOfLane(lane))) area->PointerDown();
    if (input->GetLaneUp(lane) && (area = AreaOfLane(lane))) area->PointerUp();
  }
}

}  // namespace Kovo
