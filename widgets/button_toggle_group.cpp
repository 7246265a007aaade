/*
 * Keeps one rank per button, 0 for off and 1 upwards from the oldest one on, with currentToggled
 * as the highest rank in use. Toggles report here when switched with notifyParent set; the group
 * then gives out the next rank, closes a gap, or retires the oldest.
 */
#include "widgets/button_toggle_group.h"

#include <stdexcept>

#include "widgets/button_toggle.h"

namespace Kovo {

void ButtonToggleGroup::Start() {
  // Parents come first, since the default button's SwitchOn reports back through its parent to get
  // its rank.
  for (ButtonToggle* b : buttons)
    if (b) b->SetParent(this);
  selections.assign(buttons.size(), 0);
  currentToggled = 0;
  if (buttons.empty()) return;
  if (defaultButton < 0 || defaultButton >= static_cast<int>(buttons.size())) defaultButton = 0;
  if (ButtonToggle* b = buttons[static_cast<size_t>(defaultButton)]) b->SwitchOn(true);
}

int ButtonToggleGroup::buttonIndex(const ButtonToggle& button) const {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i] == &button) return static_cast<int>(i);
  return -1;
}

int ButtonToggleGroup::IndexOrThrow(const ButtonToggle& button) {
  int i = buttonIndex(button);
  if (i < 0) throw std::invalid_argument("Passed ButtonToggle is not part of this ButtonToggleGroup.");
  // Members may be switched before the group's Start has sized the ranks.
  if (selections.size() != buttons.size()) selections.resize(buttons.size(), 0);
  return i;
}

void ButtonToggleGroup::OnToggleOn(ButtonToggle& button) {
  int i = IndexOrThrow(button);
  if (currentToggled == maxToggled) {
    shiftSelections(button);
  } else {
    ++currentToggled;
    selections[static_cast<size_t>(i)] = currentToggled;
  }
}

void ButtonToggleGroup::shiftSelections(ButtonToggle& button) {
  int index = IndexOrThrow(button);
  for (size_t i = 0; i < selections.size(); ++i) {
    // Example with two allowed: ranks {1, 2, 0} and the third button switched on become {0, 1, 2}.
    // The retired button is switched off unnotified, as OnToggleOff would lower the count a second
    // time.
    if (selections[i] <= 0) continue;
    if (--selections[i] == 0 && buttons[i]) buttons[i]->SwitchOff(false);
  }
  selections[static_cast<size_t>(index)] = currentToggled;
}

void ButtonToggleGroup::OnToggleOff(ButtonToggle& button) {
  int index = IndexOrThrow(button);
  if (currentToggled == 0) return;
  int rank = selections[static_cast<size_t>(index)];
  selections[static_cast<size_t>(index)] = 0;
  --currentToggled;
  // Closes the gap so ranks stay consecutive: taking rank 1 out of {1, 3, 2} leaves {0, 2, 1}.
  for (int& r : selections)
    if (r > rank) --r;
}

bool ButtonToggleGroup::IsSelected(int index) const {
  if (index < 0 || index >= static_cast<int>(buttons.size()) || static_cast<size_t>(index) >= selections.size())
    throw std::out_of_range("Not button has the specified index.");
  return selections[static_cast<size_t>(index)] > 0;
}

std::vector<ButtonToggle*> ButtonToggleGroup::GetSelected() const {
  std::vector<ButtonToggle*> out(static_cast<size_t>(currentToggled), nullptr);
  for (size_t i = 0; i < selections.size(); ++i) {
    int rank = selections[i];
    // Rank r lands in slot r - 1, so ranks {2, 0, 1} list the third button, then the first.
    if (rank >= 1 && rank <= currentToggled) out[static_cast<size_t>(rank - 1)] = buttons[i];
  }
  return out;
}

int ButtonToggleGroup::firstSelected() const {
  for (size_t i = 0; i < selections.size(); ++i)
    if (selections[i] == 1) return static_cast<int>(i);
  return -1;
}

}  // namespace Kovo
