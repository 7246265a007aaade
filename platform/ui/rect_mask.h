#pragma once
// Clips the drawing of its subtree to its own rect and stops pointers outside it from reaching the
// subtree: the viewport of a scroll view.
#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"

namespace Platform {

class RectMask : public Component {
 protected:
  void Awake() override {
    _rect = GetComponent<RectTransform>();
    if (!_rect) _rect = &gameObject().AddComponent<RectTransform>();
    _rect->SetAttachedMask(this);
  }
  void OnDestroy() override {
    if (_rect && _rect->AttachedMask() == this) _rect->SetAttachedMask(nullptr);
  }

 private:
  RectTransform* _rect = nullptr;
};

}  // namespace Platform
