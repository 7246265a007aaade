#pragma once
// Fades and locks a whole subtree of the interface: its alpha multiplies every graphic below, and it can
// make the subtree non-interactable or transparent to pointers (popups fading in and out use it).
#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"

namespace Platform {

class CanvasGroup : public Component {
 public:
  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha) { _alpha = Clamp01(alpha); }
  // Selectables below are not interactable while false.
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool value) { _interactable = value; }
  // Pointers pass through the subtree while false.
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }

 protected:
  void Awake() override {
    _rect = GetComponent<RectTransform>();
    if (!_rect) _rect = &gameObject().AddComponent<RectTransform>();
    _rect->SetAttachedGroup(this);
  }
  void OnDestroy() override {
    if (_rect && _rect->AttachedGroup() == this) _rect->SetAttachedGroup(nullptr);
  }

 private:
  float _alpha = 1;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  RectTransform* _rect = nullptr;
};

}  // namespace Platform
