#pragma once
// Layout of an interface element inside its parent's rectangle: anchors (fractions of the parent where
// the element's corners are tied), a pivot (the element's own origin, 0..1), a size delta (size beyond the
// anchored span) and an anchored position (pivot offset from the anchor reference point). The object's
// Transform localScale (x, y) scales the element about its pivot. Rects are in canvas units: a root
// element lays out in the 1080x1920 reference canvas, origin bottom-left, y up. Rotation is not applied.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/ui/rect.h"

namespace Platform {

class Graphic;
class RectMask;
class CanvasGroup;

class RectTransform : public Component {
 public:
  Vector2 AnchorMin() const { return _anchorMin; }
  Vector2 AnchorMax() const { return _anchorMax; }
  Vector2 Pivot() const { return _pivot; }
  Vector2 SizeDelta() const { return _sizeDelta; }
  Vector2 AnchoredPosition() const { return _anchoredPosition; }
  void SetAnchorMin(Vector2 v) { Set(_anchorMin, v); }
  void SetAnchorMax(Vector2 v) { Set(_anchorMax, v); }
  void SetAnchors(Vector2 min, Vector2 max) { Set(_anchorMin, min); Set(_anchorMax, max); }
  void SetPivot(Vector2 v) { Set(_pivot, v); }
  void SetSizeDelta(Vector2 v) { Set(_sizeDelta, v); }
  void SetAnchoredPosition(Vector2 v) { Set(_anchoredPosition, v); }
  // Anchors at the parent's corners with no size delta or offset: the element fills its parent.
  void Stretch();
  // Sets the size along one axis (0 = x, 1 = y) whatever the anchors are, keeping the pivot's place.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // Size in the element's own (unscaled) units.
  Vector2 Size() const;
  // The element's rectangle relative to its pivot, unscaled (x = -pivot.x * width, ...).
  Rect LocalRect() const;
  // The element's rectangle in canvas units, scales of it and its ancestors applied.
  Rect WorldRect() const;
  // A canvas point in the element's own units, relative to the bottom-left corner of its rect.
  Vector2 CanvasToLocal(Vector2 canvasPoint) const;
  // Canvas units per own unit (the product of the scales), per axis.
  Vector2 WorldScale() const;
  // Increases each time the world rect changes; graphics rebuild their geometry when it does.
  std::uint64_t Revision() const { Refresh(); return _revision; }
  // The revision as last computed (after RefreshFromParent).
  std::uint64_t CachedRevision() const { return _revision; }

  // The nearest ancestor's RectTransform, or nullptr for a root element.
  RectTransform* ParentRect() const;

  // Recomputes from the parent's cached state, which must be current (the canvas walks top-down).
  void RefreshFromParent() const;
  // The world rect as last computed; valid right after RefreshFromParent or any query above.
  Rect CachedWorldRect() const;
  // The own size and the world scale as last computed, and a point in own units (from the rect's bottom-left corner)
  // mapped into the canvas by the transform as last computed.
  Vector2 CachedSize() const { return _size; }
  Vector2 CachedWorldScale() const { return _scale; }
  Vector2 CachedLocalToCanvas(Vector2 own) const { return {_origin.x + own.x * _scale.x, _origin.y + own.y * _scale.y}; }

  // Attached parts the canvas reads on its walk (set by those components).
  Graphic* AttachedGraphic() const { return _graphic; }
  RectMask* AttachedMask() const { return _mask; }
  CanvasGroup* AttachedGroup() const { return _group; }
  void SetAttachedGraphic(Graphic* g) { _graphic = g; }
  void SetAttachedMask(RectMask* m) { _mask = m; }
  void SetAttachedGroup(CanvasGroup* g) { _group = g; }

  ~RectTransform() override;

 private:
  void Set(Vector2& field, Vector2 value) {
    if (field == value) return;
    field = value;
    _dirty = true;
  }
  // Brings this element and its ancestors up to date.
  void Refresh() const;
  void Recompute(const RectTransform* parent) const;
  const RectTransform* ResolveParent() const;

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100, 100};
  Vector2 _anchoredPosition{};

  // Cached layout: world point = own point (from the rect's bottom-left) * _scale + _origin.
  mutable Vector2 _size{};
  mutable Vector2 _scale{1, 1};
  mutable Vector2 _origin{};
  mutable std::uint64_t _revision = 1;
  mutable std::uint64_t _parentRevisionSeen = 0;
  mutable Vector2 _localScaleSeen{1, 1};
  mutable bool _dirty = true;
  mutable const Transform* _parentTransform = nullptr;
  mutable const RectTransform* _parentRect = nullptr;
  mutable std::uint64_t _generationSeen = 0;

  Graphic* _graphic = nullptr;
  RectMask* _mask = nullptr;
  CanvasGroup* _group = nullptr;
};

}  // namespace Platform
