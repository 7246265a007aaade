/*
 * Computes each element's size, scale and origin from its parent's and caches them. Queries go
 * through Refresh, which updates the ancestors first; RefreshFromParent skips that and relies on a
 * caller walking from the root down. Changes travel by revision: an element recomputes when its
 * parent's number differs from the one it last saw, and raises its own only if the result changed.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"
#include "platform/input/letterbox.h"

namespace Platform {
namespace {
// Bumped when any RectTransform goes away, so cached parent pointers are looked up again.
std::uint64_t g_generation = 1;
}  // namespace

RectTransform::~RectTransform() { ++g_generation; }

void RectTransform::Stretch() {
  SetAnchors({0, 0}, {1, 1});
  SetSizeDelta({0, 0});
  SetAnchoredPosition({0, 0});
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  // Brings the parent's cached size up to date, as it is read directly below.
  Refresh();
  const RectTransform* parent = ResolveParent();
  Vector2 parentSize = parent ? parent->_size : Vector2{Letterbox::kReferenceWidth, Letterbox::kReferenceHeight};
  Vector2 delta = _sizeDelta;
  // Solves size = anchor span + delta: under a parent 1000 wide with anchors 0 and 0.5, size 300
  // needs a delta of -200.
  if (axis == 0) delta.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
  else delta.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
  SetSizeDelta(delta);
}

const RectTransform* RectTransform::ResolveParent() const {
  const Transform* parent = transform().Parent();
  if (parent != _parentTransform || _generationSeen != g_generation) {
    _parentTransform = parent;
    _generationSeen = g_generation;
    _parentRect = nullptr;
    // Ancestors without a RectTransform are passed over.
    for (const Transform* t = parent; t && !_parentRect; t = t->Parent()) _parentRect = t->gameObject().GetComponent<RectTransform>();
    // A new parent may happen to have the revision last seen on the old one, so the number alone
    // would miss the change.
    _dirty = true;
  }
  return _parentRect;
}

RectTransform* RectTransform::ParentRect() const { return const_cast<RectTransform*>(ResolveParent()); }

void RectTransform::Refresh() const {
  // Ancestors first, so the chain is current from the root down.
  const RectTransform* parent = ResolveParent();
  if (parent) parent->Refresh();
  Recompute(parent);
}

void RectTransform::RefreshFromParent() const { Recompute(ResolveParent()); }

void RectTransform::Recompute(const RectTransform* parent) const {
  const Vector3& ls = transform().localScale;
  const Vector2 localScale{ls.x, ls.y};
  // Revisions start at 1, so 0 can stand for no parent.
  const std::uint64_t parentRevision = parent ? parent->_revision : 0;
  // localScale is a field of Transform and does not pass through Set, so it is compared by value.
  if (!_dirty && parentRevision == _parentRevisionSeen && localScale == _localScaleSeen) return;
  _dirty = false;
  _parentRevisionSeen = parentRevision;
  _localScaleSeen = localScale;

  const Vector2 parentSize = parent ? parent->_size : Vector2{Letterbox::kReferenceWidth, Letterbox::kReferenceHeight};
  const Vector2 parentScale = parent ? parent->_scale : Vector2{1, 1};
  const Vector2 parentOrigin = parent ? parent->_origin : Vector2{};

  // In the parent's own units, from its bottom-left corner.
  const Vector2 anchorLow{_anchorMin.x * parentSize.x, _anchorMin.y * parentSize.y};
  const Vector2 anchorHigh{_anchorMax.x * parentSize.x, _anchorMax.y * parentSize.y};
  // With a parent 1000 wide, anchors 0.25 and 0.75, delta -100, pivot 0.5 and position 10: span
  // 500, size 400, pivot at 510 and, at scale 1, the left edge at 310.
  const Vector2 span = anchorHigh - anchorLow;
  const Vector2 size = span + _sizeDelta;
  const Vector2 pivotPoint{anchorLow.x + span.x * _pivot.x + _anchoredPosition.x,
                           anchorLow.y + span.y * _pivot.y + _anchoredPosition.y};
  // Own bottom-left after scaling about the pivot, still in parent units.
  const Vector2 corner{pivotPoint.x - size.x * _pivot.x * localScale.x, pivotPoint.y - size.y * _pivot.y * localScale.y};

  const Vector2 scale{parentScale.x * localScale.x, parentScale.y * localScale.y};
  const Vector2 origin{corner.x * parentScale.x + parentOrigin.x, corner.y * parentScale.y + parentOrigin.y};
  if (size == _size && scale == _scale && origin == _origin) return;
  _size = size;
  _scale = scale;
  _origin = origin;
  ++_revision;
}

Vector2 RectTransform::Size() const {
  Refresh();
  return _size;
}

Rect RectTransform::LocalRect() const {
  Refresh();
  return {-_pivot.x * _size.x, -_pivot.y * _size.y, _size.x, _size.y};
}

Rect RectTransform::WorldRect() const {
  Refresh();
  return CachedWorldRect();
}

Rect RectTransform::CachedWorldRect() const {
  float x0 = _origin.x, x1 = _origin.x + _size.x * _scale.x;
  float y0 = _origin.y, y1 = _origin.y + _size.y * _scale.y;
  // A negative scale puts the far edge below the origin; swapping keeps the width positive, which
  // Rect::Contains needs.
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::CanvasToLocal(Vector2 p) const {
  Refresh();
  // Inverts own * _scale + _origin; an axis scaled to 0 has no inverse and yields 0.
  return {_scale.x != 0 ? (p.x - _origin.x) / _scale.x : 0, _scale.y != 0 ? (p.y - _origin.y) / _scale.y : 0};
}

Vector2 RectTransform::WorldScale() const {
  Refresh();
  return _scale;
}

}  // namespace Platform
