/*
 * Runs a keyboard focus over the groups of controls. Update finds the shown group, drops the focus
 * if that group changed, leaves the keys to a text box being edited, and otherwise turns one key
 * into a move, a slider step or a press before placing the frame. _group and _index together name
 * the focus, and _shown tells whether the frame may be drawn. Move and EndTyping index _groups
 * with _group unchecked, so they rely on Update returning early when no group is shown.
 */
#include "widgets/keyboard_navigation.h"

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "widgets/button_toggle.h"

namespace Kovo {
namespace {

using Platform::Input;
using Platform::KeyCode;

// A slider moves by a twentieth of its range per key press.
constexpr float kSliderStep = 0.05f;

}  // namespace

void KeyboardNavigation::Awake() {
  if (focusFrame) focusFrame->gameObject().SetActive(false);
}

// Only pointers are kept and they are dereferenced unchecked, so the root and controls must be
// non-null and outlive their use here.
void KeyboardNavigation::AddGroup(Platform::GameObject& root, std::vector<Platform::GameObject*> controls) {
  _groups.push_back({&root, std::move(controls)});
}

int KeyboardNavigation::ActiveGroup() const {
  // Searching from the back lets the latest group win: with a screen at 0 and a popup at 1 both
  // active, the result is 1.
  for (int i = static_cast<int>(_groups.size()) - 1; i >= 0; --i)
    if (_groups[static_cast<size_t>(i)].root->ActiveInHierarchy()) return i;
  return -1;
}

bool KeyboardNavigation::Usable(const Platform::GameObject& control) const {
  if (!control.ActiveInHierarchy()) return false;
  if (const auto* button = control.GetComponent<Platform::Button>()) return button->IsInteractable();
  if (const auto* slider = control.GetComponent<Platform::Slider>()) return slider->IsInteractable();
  if (const auto* field = control.GetComponent<Platform::InputField>()) return field->IsInteractable();
  return control.GetComponent<ButtonToggle>() != nullptr;
}

Platform::GameObject* KeyboardNavigation::Focused() const {
  // _group is refreshed only in Update, so this comparison gives null between a popup opening and
  // the next update.
  if (_group < 0 || _group != ActiveGroup() || _index < 0) return nullptr;
  Platform::GameObject* control = _groups[static_cast<size_t>(_group)].controls[static_cast<size_t>(_index)];
  return Usable(*control) ? control : nullptr;
}

void KeyboardNavigation::Update() {
  const int group = ActiveGroup();
  if (group != _group) {
    // A popup opened or closed: the focus starts again in the group now shown.
    _group = group;
    // The old index refers to another group's list and could lie outside the new one.
    _index = -1;
  }
  if (group < 0) {
    if (_shown && focusFrame) focusFrame->gameObject().SetActive(false);
    _shown = false;
    return;
  }
  const bool typing = Typing();
  if (typing || _wasTyping) {
    _wasTyping = typing;
    if (typing && Input::GetKeyDown(KeyCode::Tab)) {
      // This also clears _wasTyping, so navigation keys work again from the next update.
      EndTyping();
      Move(1);
    }
    if (_shown) PlaceFrame();
    return;
  }
  // Adjust returns true, so Left and Right stay with a focused slider even at the end of its
  // range; Tab, Up or Down leaves it.
  const bool sliderFocused = Focused() && Focused()->GetComponent<Platform::Slider>();
  if (Input::GetKeyDown(KeyCode::Tab) || Input::GetKeyDown(KeyCode::Down)) Move(1);
  else if (Input::GetKeyDown(KeyCode::Up)) Move(-1);
  else if (Input::GetKeyDown(KeyCode::Right)) { if (!sliderFocused || !Adjust(1)) Move(1); }
  else if (Input::GetKeyDown(KeyCode::Left)) { if (!sliderFocused || !Adjust(-1)) Move(-1); }
  else if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space)) Press();
  if (_shown) PlaceFrame();
  // A frame given after this component woke is hidden here until the first key.
  else if (focusFrame && focusFrame->gameObject().ActiveSelf()) focusFrame->gameObject().SetActive(false);
}

void KeyboardNavigation::Move(int step) {
  const auto& controls = _groups[static_cast<size_t>(_group)].controls;
  const int count = static_cast<int>(controls.size());
  if (count == 0) return;
  // The first key only shows where the focus is when something is focused already.
  int index = _index;
  // Starting just outside the list makes the first candidate 0 going forward and count - 1 going
  // back. A focused control that has become unusable restarts the same way.
  if (index < 0 || !Focused()) index = step > 0 ? -1 : count;
  for (int tries = 0; tries < count; ++tries) {
    // The remainder keeps its sign in C++, hence the added count: with 4 controls, index 0 and
    // step -1, -1 becomes 3. The last try is the starting control, so a lone usable one keeps the
    // focus.
    index = ((index + step) % count + count) % count;
    if (Usable(*controls[static_cast<size_t>(index)])) {
      _index = index;
      _shown = true;
      return;
    }
  }
  // With nothing usable, Focused returns null and PlaceFrame hides the frame.
  _index = -1;
}

void KeyboardNavigation::Press() {
  Platform::GameObject* control = Focused();
  if (!control) {
    Move(1);
    return;
  }
  if (auto* button = control->GetComponent<Platform::Button>()) button->Press();
  else if (auto* toggle = control->GetComponent<ButtonToggle>()) toggle->Click();
  else if (auto* field = control->GetComponent<Platform::InputField>()) {
    if (Platform::EventSystem* events = Platform::EventSystem::Current()) events->SetSelectedGameObject(control);
    field->OnSelect();
    // Makes the next update take the typing branch, whatever the field reports by then.
    _wasTyping = true;
  }
}

bool KeyboardNavigation::Typing() const {
  if (_group < 0) return false;
  for (const Platform::GameObject* control : _groups[static_cast<size_t>(_group)].controls)
    if (const auto* field = control->GetComponent<Platform::InputField>(); field && field->IsFocused()) return true;
  return false;
}

void KeyboardNavigation::EndTyping() {
  Platform::EventSystem* events = Platform::EventSystem::Current();
  for (Platform::GameObject* control : _groups[static_cast<size_t>(_group)].controls) {
    auto* field = control->GetComponent<Platform::InputField>();
    if (!field || !field->IsFocused()) continue;
    if (events && events->SelectedGameObject() == control) events->SetSelectedGameObject(nullptr);
    else field->OnDeselect();
  }
  _wasTyping = false;
}

// Needs a focused slider, which Update checks first; both pointers are used unchecked.
bool KeyboardNavigation::Adjust(int step) {
  auto* slider = Focused()->GetComponent<Platform::Slider>();
  slider->SetNormalizedValue(slider->NormalizedValue() + static_cast<float>(step) * kSliderStep);
  return true;
}

void KeyboardNavigation::PlaceFrame() {
  if (!focusFrame) return;
  Platform::GameObject* control = Focused();
  auto* rect = control ? control->GetComponent<Platform::RectTransform>() : nullptr;
  if (!rect) {
    focusFrame->gameObject().SetActive(false);
    return;
  }
  // The frame's canvas spans the screen from its bottom-left corner, so canvas points are its positions.
  const Platform::Rect r = rect->WorldRect();
  constexpr float kMargin = 10;
  focusFrame->SetAnchors({0, 0}, {0, 0});
  focusFrame->SetPivot({0, 0});
  // With anchors and pivot at zero this is the bottom-left corner: a 200 by 40 control at (100,
  // 50) gets a 220 by 60 frame at (90, 40).
  focusFrame->SetAnchoredPosition({r.x - kMargin, r.y - kMargin});
  focusFrame->SetSizeDelta({r.width + 2 * kMargin, r.height + 2 * kMargin});
  if (!focusFrame->gameObject().ActiveSelf()) focusFrame->gameObject().SetActive(true);
}

}  // namespace Kovo
