#pragma once
// A set of toggles of which at most `maxToggled` are on. Each member's rank records when it was switched on
// (1 the oldest of those on); a full group refuses new selections unless SelectionReplaceable, in which case
// the oldest gives way.
#include <vector>

#include "platform/core/component.h"

namespace Kovo {

class ButtonToggle;

class ButtonToggleGroup : public Platform::Component {
 public:
  std::vector<ButtonToggle*> buttons;
  int maxToggled = 1;
  int defaultButton = 0;
  bool SelectionReplaceable = false;

  bool CanToggle() const { return currentToggled < maxToggled || SelectionReplaceable; }
  // Throws std::invalid_argument when the button is not a member.
  void OnToggleOn(ButtonToggle& button);
  void OnToggleOff(ButtonToggle& button);
  const std::vector<ButtonToggle*>& GetButtons() const { return buttons; }
  // The members that are on, oldest first.
  std::vector<ButtonToggle*> GetSelected() const;
  // Throws std::out_of_range for an index outside the members.
  bool IsSelected(int index) const;
  int buttonIndex(const ButtonToggle& button) const;
  int firstSelected() const;
  // Every rank drops by one (the oldest switches off, unnotified); `button` becomes the newest.
  void shiftSelections(ButtonToggle& button);
  int CurrentToggled() const { return currentToggled; }
  const std::vector<int>& Selections() const { return selections; }

 protected:
  void Start() override;

 private:
  int IndexOrThrow(const ButtonToggle& button);

  int currentToggled = 0;
  std::vector<int> selections;
};

}  // namespace Kovo
