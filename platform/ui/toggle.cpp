/*
 * Holds an on/off state whose changes all pass through Set, which updates the check graphic, has
 * the group switch its other members off, then notifies. Setting the current state again does
 * nothing.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/graphic.h"
#include "platform/ui/toggle_group.h"

namespace Platform {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == _isOn) return;
  _isOn = on;
  ShowCheck();
  // The others go off before this one reports, so a listener sees the group settled.
  if (on && _group) _group->NotifyToggleOn(this, notify);
  if (notify) onValueChanged.Raise(on);
}

void Toggle::ShowCheck() {
  if (_check) _check->SetEnabled(_isOn);
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
  _check = graphic;
  ShowCheck();
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group == _group) return;
  if (_group) _group->Unregister(this);
  _group = group;
  if (_group) {
    _group->Register(this);
    // A toggle that joins while on wins: members already on go off and raise their events.
    if (_isOn) _group->NotifyToggleOn(this, true);
  }
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  if (_isOn && _group && !_group->AllowSwitchOff()) return;
  SetIsOn(!_isOn);
}

void Toggle::OnDestroy() {
  // Leaves the group so it keeps no pointer to a destroyed toggle.
  if (_group) _group->Unregister(this);
  _group = nullptr;
}

}  // namespace Platform
