#pragma once
// A clickable selectable: a click (press and release on it, not dragged away) raises onClick while it is
// interactable.
#include <functional>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace Platform {

class Button : public Selectable, public IPointerClickHandler {
 public:
  // Raised on every click of an interactable button.
  Event<> onClick;
  // Binds a handler for the button's whole life (as a scene's persistent listener would be).
  void AddListener(std::function<void()> handler) { _listeners += onClick.Subscribe(std::move(handler)); }
  // Clicks the button from code, as a pointer click would.
  void Press();

  void OnPointerClick(PointerEventData& data) override;

 private:
  SubscriptionBag _listeners;
};

}  // namespace Platform
