/*
 * Keeps a list of member toggles and switches the others off when one goes on. Toggles register
 * themselves, and changes go back through Toggle::Set.
 */
#include "platform/ui/toggle_group.h"

#include <algorithm>

#include "platform/ui/toggle.h"

namespace Platform {

void ToggleGroup::Register(Toggle* toggle) {
  if (std::find(_toggles.begin(), _toggles.end(), toggle) == _toggles.end()) _toggles.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) { std::erase(_toggles, toggle); }

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  // Index loop: a listener may leave the group while the others switch.
  for (size_t i = 0; i < _toggles.size(); ++i) {
    Toggle* other = _toggles[i];
    // Switching off never calls back into this method, so there is no recursion.
    if (other != toggle && other->IsOn()) other->Set(false, notify);
  }
}

bool ToggleGroup::AnyTogglesOn() const { return FirstActiveToggle() != nullptr; }

Toggle* ToggleGroup::FirstActiveToggle() const {
  for (Toggle* t : _toggles)
    if (t->IsOn()) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
  for (size_t i = 0; i < _toggles.size(); ++i) _toggles[i]->Set(false, true);
}

void ToggleGroup::OnDestroy() {
  // Members may outlive the group, so their pointers to it are cleared.
  for (Toggle* t : _toggles) t->_group = nullptr;
  _toggles.clear();
}

}  // namespace Platform
