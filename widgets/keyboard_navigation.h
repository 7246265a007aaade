#pragma once
// Keyboard play of a screen's controls: Tab, Down and Right move the focus to the next control, Up and Left
// to the one before (Left and Right move a focused slider instead), Enter and Space press the focused control.
// Controls come in groups, each under a root object (the screen, a popup); the last group whose root is shown
// takes the keys, so an open popup keeps the focus inside itself. A frame drawn over the focused control shows
// where the focus is, from the first navigation key on (a mouse player never sees it). A text box among the
// controls starts its edit on Enter; while it is being edited the keys are its own, and Tab leaves it.
#include <vector>

#include "platform/core/component.h"

namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform

namespace Kovo {

class KeyboardNavigation : public Platform::Component {
 public:
  // The frame shown over the focused control: an element of a canvas over the whole screen, drawn above the
  // controls. Hidden until a navigation key is pressed.
  Platform::RectTransform* focusFrame = nullptr;

  // Adds a group of controls, in focus order. Each control's object holds a button, a switch (ButtonToggle),
  // a slider or a text box (InputField). The group takes the keys while `root` is active and no group added later is.
  void AddGroup(Platform::GameObject& root, std::vector<Platform::GameObject*> controls);

  // The focused control, or null (nothing focused yet, or its group no longer shown).
  Platform::GameObject* Focused() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Group {
    Platform::GameObject* root = nullptr;
    std::vector<Platform::GameObject*> controls;
  };

  int ActiveGroup() const;
  bool Usable(const Platform::GameObject& control) const;
  void Move(int step);
  void Press();
  bool Adjust(int step);
  void PlaceFrame();
  // A text box of the shown group is being edited.
  bool Typing() const;
  void EndTyping();

  std::vector<Group> _groups;
  int _group = -1;
  int _index = -1;
  bool _shown = false;
  // A text box was being edited at the last update: the key that ended its edit (Enter) is not pressed
  // again here, whichever of the two saw it first.
  bool _wasTyping = false;
};

}  // namespace Kovo
