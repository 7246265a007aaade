#pragma once
// Base of the interactive widgets: an interactable flag and a tint of its target graphic for the normal,
// highlighted (pointer over), pressed and disabled states. Canvas groups above can make it
// non-interactable too.
#include "platform/core/component.h"
#include "platform/ui/event_handlers.h"

namespace Platform {

class Graphic;

// Tints per state, multiplied with the target graphic's colour.
struct ColorBlock {
  Color normal = Color::White();
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool value);
  // Interactable, enabled and not locked by a canvas group above.
  bool IsInteractable() const;

  // The graphic the state tints (by default the object's own graphic, found at Awake).
  Graphic* TargetGraphic() const { return _target; }
  void SetTargetGraphic(Graphic* graphic);
  const ColorBlock& Colors() const { return _colors; }
  void SetColors(const ColorBlock& colors);

  State CurrentState() const;
  // True while at least one pointer that pressed it is held.
  bool IsPressed() const { return _pressCount > 0; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Applies the tint of the current state to the target graphic.
  void ApplyState();

 private:
  bool _interactable = true;
  Graphic* _target = nullptr;
  ColorBlock _colors;
  int _pressCount = 0;
  int _hoverCount = 0;
  bool _wasLockedByGroup = false;
};

}  // namespace Platform
