/*
 * Turns pointer events and the interactable flag into one state and tints the target graphic to
 * match. Presses and hovers are counted rather than flagged, so several pointers can overlap on
 * one widget. Methods here that change an input to the state finish with ApplyState.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace Platform {

void Selectable::Awake() {
  if (!_target) _target = GetComponent<Graphic>();
  ApplyState();
}

void Selectable::OnEnable() { ApplyState(); }

// Clears both counts so the widget does not come back pressed or highlighted; a late up or exit
// stops at zero.
void Selectable::OnDisable() {
  _pressCount = 0;
  _hoverCount = 0;
  ApplyState();
}

void Selectable::SetInteractable(bool value) {
  _interactable = value;
  // Only presses are dropped; the hover count stays, so a widget enabled again under the pointer
  // is highlighted at once.
  if (!value) _pressCount = 0;
  ApplyState();
}

bool Selectable::IsInteractable() const {
  if (!_interactable) return false;
  for (const Transform* t = &transform(); t; t = t->Parent())
    if (auto* group = t->gameObject().GetComponent<CanvasGroup>(); group && group->IsActiveAndEnabled() && !group->Interactable())
      return false;
  return true;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  // The old graphic would otherwise keep the last state's tint.
  if (_target && _target != graphic) _target->SetTint(Color::White());
  _target = graphic;
  ApplyState();
}

void Selectable::SetColors(const ColorBlock& colors) {
  _colors = colors;
  ApplyState();
}

Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  // A held press that slides off the widget shows as normal, and as pressed again on return.
  if (_pressCount > 0 && _hoverCount > 0) return State::Pressed;
  if (_hoverCount > 0) return State::Highlighted;
  return State::Normal;
}

void Selectable::ApplyState() {
  if (!_target) return;
  switch (CurrentState()) {
    case State::Normal: _target->SetTint(_colors.normal); break;
    case State::Highlighted: _target->SetTint(_colors.highlighted); break;
    case State::Pressed: _target->SetTint(_colors.pressed); break;
    case State::Disabled: _target->SetTint(_colors.disabled); break;
  }
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  ++_pressCount;
  ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
  if (_pressCount > 0) --_pressCount;
  ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  ++_hoverCount;
  ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  if (_hoverCount > 0) --_hoverCount;
  ApplyState();
}

}  // namespace Platform
