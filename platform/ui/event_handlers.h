#pragma once
// Interfaces that components implement to receive pointer events from the event system. An event goes to
// the nearest object, from the one hit up through its parents, that has an enabled component implementing
// the interface, and to every such component on that object.
#include "platform/ui/pointer_event_data.h"

namespace Platform {

// Common base: when a handler goes away, event systems forget any press or hover that refers to it.
class IEventSystemHandler {
 public:
  IEventSystemHandler() = default;
  IEventSystemHandler(const IEventSystemHandler&) = delete;
  IEventSystemHandler& operator=(const IEventSystemHandler&) = delete;
  virtual ~IEventSystemHandler();
};

// The pointer came over the object (the mouse moved onto it, or a finger touched it).
class IPointerEnterHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
// The pointer left the object (moved off it, or the finger lifted).
class IPointerExitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
// A press began on the object.
class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
// The press that began on the object ended, wherever the pointer is now.
class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
// A press began and ended on the object without turning into a drag.
class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
// A pressed pointer moved past the drag threshold.
class IBeginDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
// The pointer moved during a drag.
class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& data) = 0;
};
// The drag ended (the pointer was released).
class IEndDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
// The mouse wheel turned over the object.
class IScrollHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnScroll(PointerEventData& data) = 0;
};
// The object became the selected one (a press landed on it) or stopped being it.
class ISelectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnSelect() = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDeselect() = 0;
};

}  // namespace Platform
