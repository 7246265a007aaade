#pragma once
// The touch area of one pressdown button: an interface element (its rect on a canvas) whose pointer
// events from the event system go to GameUIInput with the button's lane. A finger touching or sliding onto
// the area enters it, lifting or sliding off leaves it; the mouse counts as a finger only while pressed, so
// hovering over the lanes plays nothing.
#include "platform/core/component.h"
#include "platform/ui/event_handlers.h"

namespace Kovo {

class GameUIInput;

class PressdownTouchArea : public Platform::Component,
                           public Platform::IPointerDownHandler,
                           public Platform::IPointerUpHandler,
                           public Platform::IPointerEnterHandler,
                           public Platform::IPointerExitHandler {
 public:
  int lane = 0;
  // Where the events go; the scene sets it.
  GameUIInput* input = nullptr;

  void OnPointerDown(Platform::PointerEventData& data) override;
  void OnPointerUp(Platform::PointerEventData& data) override;
  void OnPointerEnter(Platform::PointerEventData& data) override;
  void OnPointerExit(Platform::PointerEventData& data) override;

  // The keyboard's lane keys on this area: a key press (which may also slide into a chain, keys having
  // no other way to), and its lift.
  void KeyDown();
  void KeyUp();
};

}  // namespace Kovo
