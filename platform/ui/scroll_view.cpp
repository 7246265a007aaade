/*
 * Slides a content rect up and down behind a viewport by writing its anchored y, and works out
 * where it stands from the world rects of both. Dragging, the wheel and coasting go through
 * MoveContent, which shifts the content, clamps it and reports the position; direct positioning
 * and ScrollIntoView use SetVerticalNormalizedPosition. Distances are measured in canvas units
 * while the anchored position is in the parent's units, so ParentScale converts between them.
 * Update samples the shared velocity during a drag and spends it after release.
 */
#include "platform/ui/scroll_view.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/vertical_layout.h"

namespace Platform {

RectTransform* ScrollView::Viewport() const { return _viewport ? _viewport : GetComponent<RectTransform>(); }

// Runs before the content is measured, so rows added or resized in this frame already count in its
// height.
void ScrollView::LayoutContent() const {
  if (!_content) return;
  if (auto* layout = _content->GetComponent<VerticalLayout>()) layout->LayoutIfChanged();
}

float ScrollView::ParentScale() const {
  RectTransform* parent = _content ? _content->ParentRect() : nullptr;
  float s = parent ? parent->WorldScale().y : 1;
  // Callers divide by this, so a parent scaled to zero counts as 1.
  return s != 0 ? s : 1;
}

float ScrollView::VerticalNormalizedPosition() const {
  RectTransform* viewport = Viewport();
  if (!_content || !viewport) return 1;
  LayoutContent();
  const Rect view = viewport->WorldRect();
  const Rect content = _content->WorldRect();
  const float hidden = content.height - view.height;
  if (hidden <= 0) return 1;
  // The share of the hidden height that lies below the view: a view from 0 to 400 over content
  // from -150 to 850 gives 150 / 600 = 0.25.
  return (view.y - content.y) / hidden;
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
  RectTransform* viewport = Viewport();
  if (!_content || !viewport) return;
  LayoutContent();
  if (std::isnan(position)) position = 1;
  const Rect view = viewport->WorldRect();
  const Rect content = _content->WorldRect();
  const float hidden = content.height - view.height;
  // Content that fits stands at the top.
  const float target = hidden > 0 ? view.y - Clamp01(position) * hidden : view.YMax() - content.height;
  const float delta = target - content.y;
  if (delta != 0) {
    Vector2 p = _content->AnchoredPosition();
    _content->SetAnchoredPosition({p.x, p.y + delta / ParentScale()});
  }
  _velocity = 0;
  ReportPosition();
}

void ScrollView::ScrollIntoView(const RectTransform& item) {
  RectTransform* viewport = Viewport();
  if (!_content || !viewport) return;
  LayoutContent();
  const Rect view = viewport->WorldRect();
  const Rect content = _content->WorldRect();
  const Rect shown = item.WorldRect();
  const float hidden = content.height - view.height;
  if (hidden <= 0) {
    SetVerticalNormalizedPosition(1);
    return;
  }
  // Positive: the content moves up.
  float shift = 0;
  // The top edge is tested first, so an item taller than the view lines up by its top.
  if (shown.YMax() > view.YMax() || shown.height > view.height)
    shift = view.YMax() - shown.YMax();
  else if (shown.y < view.y)
    shift = view.y - shown.y;
  if (shift == 0 || !std::isfinite(shift)) return;
  SetVerticalNormalizedPosition((view.y - (content.y + shift)) / hidden);
}

bool ScrollView::MoveContent(float canvasDelta) {
  if (!_content) return false;
  Vector2 p = _content->AnchoredPosition();
  _content->SetAnchoredPosition({p.x, p.y + canvasDelta / ParentScale()});
  const bool clamped = Clamp();
  ReportPosition();
  return clamped;
}

bool ScrollView::Clamp() {
  RectTransform* viewport = Viewport();
  if (!_content || !viewport) return false;
  LayoutContent();
  const Rect view = viewport->WorldRect();
  const Rect content = _content->WorldRect();
  const float hidden = content.height - view.height;
  float n = 1;
  if (hidden > 0) {
    n = (view.y - content.y) / hidden;
    if (n >= 0 && n <= 1) return false;
  } else if (std::fabs(content.YMax() - view.YMax()) < 0.01f) {
    return false;
  }
  // SetVerticalNormalizedPosition zeroes the velocity; restoring it leaves the caller to decide
  // whether coasting ends, as Update does on a true result.
  const float keep = _velocity;
  SetVerticalNormalizedPosition(hidden > 0 ? Clamp01(n) : 1);
  _velocity = keep;
  return true;
}

void ScrollView::ReportPosition() {
  const float n = VerticalNormalizedPosition();
  if (n == _lastReported) return;
  // Stored before raising, so a handler that causes another report at the same position does not
  // raise the event again.
  _lastReported = n;
  onValueChanged.Raise(n);
}

void ScrollView::OnBeginDrag(PointerEventData& data) {
  if (!_content) return;
  _dragging = true;
  _velocity = 0;
  // From where the press began, so the content stays under the finger through the drag threshold.
  _dragStartPointer = data.pressPosition.y;
  _dragStartContent = _content->AnchoredPosition().y;
  _lastContentY = _dragStartContent;
}

void ScrollView::OnDrag(PointerEventData& data) {
  if (!_content || !_dragging) return;
  // Measured from the start of the drag, not the last event: a pointer 100 units past the end must
  // come back those 100 before the content moves.
  const float wanted = _dragStartContent + (data.position.y - _dragStartPointer) / ParentScale();
  MoveContent((wanted - _content->AnchoredPosition().y) * ParentScale());
}

void ScrollView::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollView::OnScroll(PointerEventData& data) {
  _velocity = 0;
  // Turning the wheel away from the user goes towards the top: the content moves down.
  MoveContent(-data.scrollDelta.y * _sensitivity);
}

void ScrollView::Update() {
  if (!_content) return;
  const float dt = Time::UnscaledDeltaTime();
  if (dt <= 0) return;
  if (_dragging) {
    // The speed of the last frames of the drag carries on after release.
    const float y = _content->AnchoredPosition().y;
    const float frameVelocity = (y - _lastContentY) * ParentScale() / dt;
    // At dt = 0.02 a fifth of the new speed is blended in, so holding the pointer still before
    // release lets the speed die away.
    _velocity = Lerp(_velocity, frameVelocity, std::min(1.0f, dt * 10));
    _lastContentY = y;
    return;
  }
  if (!_inertia || std::fabs(_velocity) < 1) {
    _velocity = 0;
    return;
  }
  const float move = _velocity * dt;
  // The power of dt makes the slowdown independent of frame rate: at 0.135, a speed of 1000 is
  // about 135 after one second.
  _velocity *= std::pow(_deceleration, dt);
  if (MoveContent(move)) _velocity = 0;
}

// A drag is left out because MoveContent clamps its moves already.
void ScrollView::LateUpdate() {
  // Content that grew, shrank or was moved by code is put back within bounds.
  if (_content && !_dragging && Clamp()) ReportPosition();
}

}  // namespace Platform
