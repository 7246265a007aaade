#pragma once
// An on/off selectable: a click flips it (a member of a group that may not be switched off stays on);
// its check graphic shows while on; onValueChanged reports every change.
#include <functional>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace Platform {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool IsOn() const { return _isOn; }
  // Changes the state and raises onValueChanged when it changed; a group switches its other members off.
  void SetIsOn(bool on);
  // Changes the state without raising onValueChanged (the group is still kept exclusive).
  void SetIsOnWithoutNotify(bool on);

  // The graphic shown while on (a check mark); may be null.
  Graphic* CheckGraphic() const { return _check; }
  void SetCheckGraphic(Graphic* graphic);

  ToggleGroup* Group() const { return _group; }
  // Joins a group (nullptr leaves it).
  void SetGroup(ToggleGroup* group);

  // Raised with the new state after every change.
  Event<bool> onValueChanged;
  // Binds a handler for the toggle's whole life.
  void AddListener(std::function<void(bool)> handler) { _listeners += onValueChanged.Subscribe(std::move(handler)); }

  void OnPointerClick(PointerEventData& data) override;

 protected:
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowCheck();

  bool _isOn = false;
  Graphic* _check = nullptr;
  ToggleGroup* _group = nullptr;
  SubscriptionBag _listeners;
};

}  // namespace Platform
