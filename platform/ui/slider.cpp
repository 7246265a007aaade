/*
 * Keeps a value within a range and mirrors it in the anchors of a fill and a handle. Pointer input
 * is mapped along the track to 0..1, then to the range, and ends in Set like the other value
 * changes. Set constrains the value, redraws and then notifies.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace Platform {

void Slider::Awake() {
  Selectable::Awake();
  UpdateVisuals();
}

void Slider::SetRange(float minValue, float maxValue) {
  _min = minValue;
  _max = maxValue;
  Set(_value, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  _wholeNumbers = whole;
  Set(_value, true);
}

void Slider::SetDirection(Direction direction) {
  _direction = direction;
  UpdateVisuals();
}

// Accepts a range given backwards by sorting its ends first. NaN becomes the lower end, since
// clamping would let it through.
float Slider::Constrain(float v) const {
  const float lo = std::min(_min, _max), hi = std::max(_min, _max);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (_wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
  const float v = Constrain(value);
  if (v == _value) {
    // An unchanged value still needs a redraw, because a new range can move its normalized place.
    UpdateVisuals();
    return;
  }
  _value = v;
  UpdateVisuals();
  if (notify) onValueChanged.Raise(v);
}

float Slider::NormalizedValue() const {
  if (_max == _min) return 0;
  // Also works for a backwards range: with minimum 10, maximum 0 and value 2.5, -7.5 / -10 gives
  // 0.75.
  return Clamp01((_value - _min) / (_max - _min));
}

void Slider::SetNormalizedValue(float normalized) { SetValue(Lerp(_min, _max, Clamp01(normalized))); }

void Slider::SetFillRect(RectTransform* fill) {
  _fill = fill;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
  _handle = handle;
  UpdateVisuals();
}

// Only anchors along the slider's axis change. At 0.25 the fill spans 0 to 0.25 with the handle at
// 0.25; reversed, the fill spans 0.75 to 1 with the handle at 0.75.
void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  const int axis = Horizontal() ? 0 : 1;
  auto along = [axis](Vector2 v, float value) {
    if (axis == 0) v.x = value;
    else v.y = value;
    return v;
  };
  if (_fill) {
    Vector2 lo = along(_fill->AnchorMin(), Reversed() ? 1 - n : 0);
    Vector2 hi = along(_fill->AnchorMax(), Reversed() ? 1 : n);
    _fill->SetAnchors(lo, hi);
  }
  if (_handle) {
    const float at = Reversed() ? 1 - n : n;
    _handle->SetAnchors(along(_handle->AnchorMin(), at), along(_handle->AnchorMax(), at));
  }
}

RectTransform* Slider::Track() const {
  if (_track) return _track;
  if (_fill && _fill->ParentRect()) return _fill->ParentRect();
  if (_handle && _handle->ParentRect()) return _handle->ParentRect();
  return GetComponent<RectTransform>();
}

// On a track 200 long, a press at 50 gives 0.25, or 0.75 when reversed; over a range of 0 to 10
// that sets 7.5. A track without length is ignored, which avoids dividing by zero.
void Slider::SetFromPointer(Vector2 p) {
  RectTransform* track = Track();
  if (!track) return;
  const Vector2 local = track->CanvasToLocal(p);
  const Vector2 size = track->Size();
  const float length = Horizontal() ? size.x : size.y;
  if (length <= 0) return;
  float n = Clamp01((Horizontal() ? local.x : local.y) / length);
  if (Reversed()) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
  if (IsInteractable()) SetFromPointer(data.position);
}

}  // namespace Platform
