#pragma once
// A clickable picture with an on and an off state, optionally a member of a ButtonToggleGroup that limits how
// many members are on and remembers the order they were switched on in.
#include <functional>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/render/sprite.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/image.h"

namespace Kovo {

class ButtonToggleGroup;

class ButtonToggle : public Platform::Component, public Platform::IPointerClickHandler {
 public:
  // Shows onImage or offImage.
  Platform::Image* image = nullptr;
  std::shared_ptr<Platform::Sprite> onImage;
  std::shared_ptr<Platform::Sprite> offImage;
  // Clicking a selected toggle switches it off.
  bool Unselectable = false;
  // Extra listeners set by the scene.
  Platform::Event<> onClick;

  bool IsSelected() const { return selected; }
  // Switches on or off without telling the group.
  void SetIsSelected(bool value);
  void SwitchOn(bool notifyParent);
  void SwitchOff(bool notifyParent);
  void SetParent(ButtonToggleGroup* group) { parent = group; }
  ButtonToggleGroup* Parent() const { return parent; }
  // Runs whenever the toggle switches on.
  void SetOnToggle(std::function<void()> callback) { onToggleAction = std::move(callback); }
  // Runs after every accepted click with the resulting state, then raises onClick.
  void SetOnSwitch(std::function<void(bool)> callback);
  // The click rules: a full group refuses, an off-click switches off, an on-click switches on.
  void Click();

  void OnPointerClick(Platform::PointerEventData& data) override;

 private:
  void ShowState(bool on);

  bool selected = false;
  ButtonToggleGroup* parent = nullptr;
  std::function<void()> onToggleAction = [] {};
  std::function<void(bool)> onSwitchAction = [](bool) {};
};

}  // namespace Kovo
