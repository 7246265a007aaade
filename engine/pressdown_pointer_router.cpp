/*
 * Turns pointer and lane state into touch area calls once per frame. Each pointer id has a slot in
 * _over holding the area it is on, and the press, slide and release steps read and update it in
 * that order. Keyboard lanes keep no such memory and are looked up afresh on each edge.
 */
#include "engine/pressdown_pointer_router.h"

#include "engine/pressdown_touch_area.h"

namespace Kovo {

PressdownTouchArea* PressdownPointerRouter::AreaAt(Platform::Vector2 p) const {
  for (PressdownTouchArea* area : areas)
    if (area && area->IsActiveAndEnabled() && area->Contains(p)) return area;
  return nullptr;
}

PressdownTouchArea* PressdownPointerRouter::AreaOfLane(int lane) const {
  for (PressdownTouchArea* area : areas)
    if (area && area->lane == lane && area->IsActiveAndEnabled()) return area;
  return nullptr;
}

void PressdownPointerRouter::Update() {
  const Platform::InputSystem* input = Platform::InputSystem::Current();
  if (!input) return;
  input->ForEachPointer([this](const Platform::Pointer& pointer) {
    // The id indexes _over, so one outside the array is dropped first.
    if (pointer.id < 0 || pointer.id >= Platform::InputSystem::kMaxPointers) return;
    PressdownTouchArea*& over = _over[static_cast<size_t>(pointer.id)];
    if (pointer.pressedThisFrame) {
      // The area where the finger landed gets the press, even if the finger has moved since.
      over = AreaAt(pointer.pressPosition);
      if (over) over->PointerDown();
    }
    if (pointer.pressed && !pointer.releasedThisFrame) {
      // A held finger sliding from one area to another leaves the first and enters the second.
      PressdownTouchArea* now = AreaAt(pointer.position);
      if (now != over) {
        if (over) over->PointerExit();
        over = now;
        if (over) over->PointerEnter();
      }
    }
    if (pointer.releasedThisFrame) {
      // The lift goes to the remembered area, not to whatever lies under the final position.
      if (over) over->PointerUp();
      over = nullptr;
    }
  });
  for (int lane = 0; lane < Platform::InputSystem::kLaneCount; ++lane) {
    if (input->GetLaneDown(lane)) {
      if (PressdownTouchArea* area = AreaOfLane(lane)) area->PointerDown();
    }
    if (input->GetLaneUp(lane)) {
      if (PressdownTouchArea* area = AreaOfLane(lane)) area->PointerUp();
    }
  }
}

}  // namespace Kovo
