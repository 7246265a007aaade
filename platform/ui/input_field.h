#pragma once
// A one-line text box: a press selects it for editing; typed text is appended (up to the character
// limit), Backspace removes the last character, Return ends the edit. Its label shows the text (with a
// caret while editing) and the placeholder shows while the text is empty.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace Platform {

class Label;

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
 public:
  const std::string& Text() const { return _text; }
  // Replaces the text (cut to the limit) and raises onValueChanged when it changed.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  // Maximum number of characters (not bytes); 0 means no limit.
  int CharacterLimit() const { return _limit; }
  void SetCharacterLimit(int limit);

  void SetTextLabel(Label* label);
  void SetPlaceholder(Graphic* placeholder);
  bool IsFocused() const { return _focused; }

  // Raised after every change of the text, and when an edit ends (Return or selecting something else).
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  void AddValueChangedListener(std::function<void(const std::string&)> handler) {
    _listeners += onValueChanged.Subscribe(std::move(handler));
  }
  void AddEndEditListener(std::function<void(const std::string&)> handler) {
    _listeners += onEndEdit.Subscribe(std::move(handler));
  }

  void OnPointerClick(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;

  // Number of UTF-8 characters in a text.
  static int CharacterCount(const std::string& text);

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void Set(const std::string& text, bool notify);
  void EndEdit();
  void ShowText();

  std::string _text;
  int _limit = 0;
  Label* _label = nullptr;
  Graphic* _placeholder = nullptr;
  bool _focused = false;
  // The frame the edit started in: its keys (the Enter that started it) are not typed into it.
  std::uint64_t _focusedFrame = 0;
  SubscriptionBag _listeners;
};

}  // namespace Platform
