/*
 * Passes one button's pointer events and lane keys on to GameUIInput, keeping no press state of
 * its own. Downs and lifts go through unfiltered, while enters and exits must first pass the
 * Sliding test. With no input set, every event is dropped.
 */
#include "engine/gameplay/pressdown_touch_area.h"

#include "engine/gameplay/game_ui_input.h"
#include "platform/input/input.h"
#include "platform/ui/pointer_event_data.h"

namespace Kovo {
namespace {

// The mouse moves over the lanes without playing; it slides only while its button is held.
bool Sliding(const Platform::PointerEventData& data) { return data.pointerId != 0 || Platform::Input::Mouse().pressed; }

}  // namespace

// Goes to ButtonKeyDown, not the ButtonPressDown a pointer uses, so the input can tell keys from
// touches; lifts share ButtonPressUp.
void PressdownTouchArea::KeyDown() {
  if (input) input->ButtonKeyDown(lane);
}

void PressdownTouchArea::KeyUp() {
  if (input) input->ButtonPressUp(lane);
}

void PressdownTouchArea::OnPointerDown(Platform::PointerEventData&) {
  if (input) input->ButtonPressDown(lane);
}

void PressdownTouchArea::OnPointerUp(Platform::PointerEventData&) {
  if (input) input->ButtonPressUp(lane);
}

void PressdownTouchArea::OnPointerEnter(Platform::PointerEventData& data) {
  if (input && Sliding(data)) input->ButtonPressEnter(lane);
}

void PressdownTouchArea::OnPointerExit(Platform::PointerEventData& data) {
  if (input && Sliding(data)) input->ButtonPressLeave(lane);
}

}  // namespace Kovo
