#pragma once
// A vertical scrolling list: content taller than the viewport moves up and down by dragging (with
// inertia after release) and by the mouse wheel, always clamped so the content covers the viewport.
// The normalized position is 1 at the top and 0 at the bottom. Put a RectMask on the viewport to clip.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/event_handlers.h"

namespace Platform {

class RectTransform;

class ScrollView : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IScrollHandler {
 public:
  RectTransform* Content() const { return _content; }
  void SetContent(RectTransform* content) { _content = content; }
  // The visible area; the scroll view's own rect when not set.
  RectTransform* Viewport() const;
  void SetViewport(RectTransform* viewport) { _viewport = viewport; }

  // Canvas units moved per wheel line.
  float ScrollSensitivity() const { return _sensitivity; }
  void SetScrollSensitivity(float units) { _sensitivity = units; }
  bool Inertia() const { return _inertia; }
  void SetInertia(bool inertia) { _inertia = inertia; }
  // Fraction of the speed kept after one second of coasting.
  float DecelerationRate() const { return _deceleration; }
  void SetDecelerationRate(float rate) { _deceleration = Clamp01(rate); }

  // 1 = top of the content at the top of the viewport, 0 = bottom at the bottom; 1 when nothing scrolls.
  float VerticalNormalizedPosition() const;
  // Moves the content to a position, clamped to 0..1; the content's layout is brought up to date first.
  void SetVerticalNormalizedPosition(float position);
  // Moves the content the least that shows `item` (a rect inside the content) whole in the viewport, or its
  // top when it is taller than the viewport. Uses the item's laid-out rect, so rows of any height count.
  void ScrollIntoView(const RectTransform& item);
  // Coasting speed in canvas units per second (positive: content moving up).
  float Velocity() const { return _velocity; }
  void StopMovement() { _velocity = 0; }

  // Raised with the normalized position whenever it changes.
  Event<float> onValueChanged;
  void AddListener(std::function<void(float)> handler) { _listeners += onValueChanged.Subscribe(std::move(handler)); }

  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  void LayoutContent() const;
  // Moves the content by canvas units (positive: up), clamps; true when clamping stopped it.
  bool MoveContent(float canvasDelta);
  bool Clamp();
  float ParentScale() const;
  void ReportPosition();

  RectTransform* _content = nullptr;
  RectTransform* _viewport = nullptr;
  float _sensitivity = 60;
  bool _inertia = true;
  float _deceleration = 0.135f;
  float _velocity = 0;
  bool _dragging = false;
  float _dragStartPointer = 0;
  float _dragStartContent = 0;
  float _lastContentY = 0;
  float _lastReported = -1;
  SubscriptionBag _listeners;
};

}  // namespace Platform
