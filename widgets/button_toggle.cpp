/*
 * Turns clicks into an on/off flag, a picture swap and callbacks. A click first asks the group for
 * room, then runs SwitchOn or SwitchOff, which swap the picture, tell the group if asked to, and
 * set the flag last. SetIsSelected takes the same path but leaves the group's ranks untouched.
 */
#include "widgets/button_toggle.h"

#include "widgets/button_toggle_group.h"

namespace Kovo {

void ButtonToggle::ShowState(bool on) {
  if (image && image->Enabled()) image->SetSprite(on ? onImage : offImage);
}

void ButtonToggle::SetIsSelected(bool value) {
  if (value) SwitchOn(false);
  else SwitchOff(false);
}

void ButtonToggle::SwitchOn(bool notifyParent) {
  ShowState(true);
  if (notifyParent && parent) parent->OnToggleOn(*this);
  if (onToggleAction) onToggleAction();
  selected = true;
}

void ButtonToggle::SwitchOff(bool notifyParent) {
  ShowState(false);
  if (notifyParent && parent) parent->OnToggleOff(*this);
  selected = false;
}

void ButtonToggle::SetOnSwitch(std::function<void(bool)> callback) {
  onSwitchAction = [this, cb = std::move(callback)](bool value) {
    if (cb) cb(value);
    onClick.Raise();
  };
}

void ButtonToggle::Click() {
  // An off-click skips the CanToggle test, because giving up a place needs no free one.
  bool offClick = Unselectable && selected;
  if (parent && !parent->CanToggle() && !offClick) return;
  if (offClick) {
    SwitchOff(true);
  } else if (!selected) {
    SwitchOn(true);
    onClick.Raise();
  }
  if (onSwitchAction) onSwitchAction(selected);
}

void ButtonToggle::OnPointerClick(Platform::PointerEventData&) {
  if (IsActiveAndEnabled()) Click();
}

}  // namespace Kovo
