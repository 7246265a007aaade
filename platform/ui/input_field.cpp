/*
 * Edits one line of UTF-8 text held in _text, which changes only in Set: the new text is cut to
 * the limit, shown, then announced. A click leads to OnSelect, which starts the edit; from the
 * next frame on, Update applies that frame's input events in order. Return, deselection and
 * disabling end it through EndEdit.
 */
#include "platform/ui/input_field.h"

#include <SDL.h>

#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/label.h"

namespace Platform {
namespace {

// UTF-8 bytes after a character's first have the form 10xxxxxx, so counting the other bytes counts
// characters.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The text cut to at most `limit` characters, never inside a character.
std::string CutToCharacters(const std::string& text, int limit) {
  if (limit <= 0) return text;
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsContinuation(text[i])) continue;
    // With limit 2, "aéb" has characters starting at bytes 0, 1 and 3; the third start returns the
    // first three bytes, "aé".
    if (count == limit) return text.substr(0, i);
    ++count;
  }
  return text;
}

}  // namespace

int InputField::CharacterCount(const std::string& text) {
  int n = 0;
  for (char c : text) n += IsContinuation(c) ? 0 : 1;
  return n;
}

void InputField::SetText(const std::string& text) { Set(text, true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Set(text, false); }

void InputField::SetCharacterLimit(int limit) {
  _limit = limit < 0 ? 0 : limit;
  Set(_text, true);
}

void InputField::Set(const std::string& text, bool notify) {
  std::string cut = CutToCharacters(text, _limit);
  // Typing at the limit is cut back to the same text, so it raises no event.
  if (cut == _text) {
    ShowText();
    return;
  }
  _text = std::move(cut);
  ShowText();
  if (notify) onValueChanged.Raise(_text);
}

void InputField::SetTextLabel(Label* label) {
  _label = label;
  ShowText();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  _placeholder = placeholder;
  ShowText();
}

void InputField::ShowText() {
  if (_label) _label->SetText(_focused ? _text + "|" : _text);
  if (_placeholder) _placeholder->SetEnabled(_text.empty() && !_focused);
}

void InputField::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  if (EventSystem* events = EventSystem::Current(); events && events->SelectedGameObject() != &gameObject())
    events->SetSelectedGameObject(&gameObject());
  // Still unfocused here when there is no event system or this object was already selected.
  if (!_focused) OnSelect();
}

void InputField::OnSelect() {
  if (_focused || !IsInteractable()) return;
  _focused = true;
  _focusedFrame = Time::FrameCount();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
  ShowText();
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  if (_focused) EndEdit();
}

void InputField::EndEdit() {
  if (!_focused) return;
  // Cleared before the event is raised, so a handler that deselects or disables the field cannot
  // end the edit twice.
  _focused = false;
  ShowText();
  onEndEdit.Raise(_text);
}

void InputField::Update() {
  if (!_focused || _focusedFrame == Time::FrameCount()) return;
  InputSystem* input = InputSystem::Current();
  if (!input) return;
  for (const InputEvent& e : input->FrameEvents()) {
    // Return or a handler may end the edit midway; the frame's remaining events are then dropped.
    if (!_focused) break;
    if (e.type == InputEvent::Type::Text) {
      Set(_text + e.text, true);
    } else if (e.type == InputEvent::Type::KeyDown && e.key == KeyCode::Backspace && !_text.empty()) {
      // Steps back to the character's first byte: for "aé" end goes from 2 to 1, leaving "a".
      size_t end = _text.size() - 1;
      while (end > 0 && IsContinuation(_text[end])) --end;
      Set(_text.substr(0, end), true);
    } else if (e.type == InputEvent::Type::KeyDown && e.key == KeyCode::Return) {
      // When this object is the selected one, the selection is cleared as well, not just the edit.
      if (EventSystem* events = EventSystem::Current(); events && events->SelectedGameObject() == &gameObject())
        events->SetSelectedGameObject(nullptr);
      else
        EndEdit();
    }
  }
}

}  // namespace Platform
