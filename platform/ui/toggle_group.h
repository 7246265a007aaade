#pragma once
// Makes its toggles exclusive: switching one on switches the others off. Unless switching off is allowed,
// clicking the toggle that is on leaves it on.
#include <vector>

#include "platform/core/component.h"

namespace Platform {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool AllowSwitchOff() const { return _allowSwitchOff; }
  void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }

  // Members in the order they joined.
  const std::vector<Toggle*>& Toggles() const { return _toggles; }
  bool AnyTogglesOn() const;
  // The first member that is on, or nullptr.
  Toggle* FirstActiveToggle() const;
  // Switches every member off (raising their onValueChanged), even when switching off is not allowed.
  void SetAllTogglesOff();

  // Called by Toggle.
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);
  void NotifyToggleOn(Toggle* toggle, bool notify);

 protected:
  void OnDestroy() override;

 private:
  std::vector<Toggle*> _toggles;
  bool _allowSwitchOff = false;
};

}  // namespace Platform
