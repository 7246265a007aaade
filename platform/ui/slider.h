#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along the slider: the fill rect
// grows with the value and the handle follows it. Whole-number sliders round the value.
#include <functional>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace Platform {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float MinValue() const { return _min; }
  float MaxValue() const { return _max; }
  // Sets the range; the value is clamped into it (raising onValueChanged if that moved it).
  void SetRange(float minValue, float maxValue);
  bool WholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool whole);
  Direction GetDirection() const { return _direction; }
  void SetDirection(Direction direction);

  float Value() const { return _value; }
  // Clamps (and rounds for whole numbers) and raises onValueChanged when the value changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value as 0..1 of the range (0 when the range is empty).
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized);

  // The rect that grows with the value (its max anchor follows it) and the handle (both anchors follow).
  void SetFillRect(RectTransform* fill);
  void SetHandleRect(RectTransform* handle);
  // The area a press maps onto 0..1; by default the fill's parent, else the handle's, else the slider.
  void SetTrackRect(RectTransform* track) { _track = track; }

  Event<float> onValueChanged;
  // Binds a handler for the slider's whole life.
  void AddListener(std::function<void(float)> handler) { _listeners += onValueChanged.Subscribe(std::move(handler)); }

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

 protected:
  void Awake() override;

 private:
  float Constrain(float value) const;
  void Set(float value, bool notify);
  void UpdateVisuals();
  void SetFromPointer(Vector2 canvasPoint);
  RectTransform* Track() const;
  bool Horizontal() const { return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft; }
  bool Reversed() const { return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom; }

  float _min = 0, _max = 1, _value = 0;
  bool _wholeNumbers = false;
  Direction _direction = Direction::LeftToRight;
  RectTransform* _fill = nullptr;
  RectTransform* _handle = nullptr;
  RectTransform* _track = nullptr;
  SubscriptionBag _listeners;
};

}  // namespace Platform
