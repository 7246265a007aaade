#include "engine/gameplay/pressdown_keyboard.h"

#include "engine/gameplay/pressdown_touch_area.h"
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
    const bool down = input->GetLaneDown(lane), up = input->GetLaneUp(lane);
    if (!down && !up) continue;
    PressdownTouchArea* area = AreaOfLane(lane);
    if (!area) continue;
    // Both in one frame: a lane held now was lifted and pressed again (a quick re-press of the same
    // lane); one not held was tapped.
    if (down && up && input->GetLane(lane)) {
      area->KeyUp();
      area->KeyDown();
      continue;
    }
    if (down) area->KeyDown();
    if (up) area->KeyUp();
  }
}

}  // namespace Kovo
