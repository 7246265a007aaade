/*
 * Pointer clicks and calls from code pass one gate before onClick.
 */
#include "platform/ui/button.h"

namespace Platform {

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Raise();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace Platform
