#include "platform/ui/graphic.h"

#include <cmath>

#include "platform/core/game_object.h"

namespace Platform {

void Graphic::SetColor(Color color) {
  // Colour is applied per vertex when drawing, so it needs no rebuild.
  _color = color;
}

RectTransform* Graphic::rectTransform() const {
  if (!_rect) _rect = GetComponent<RectTransform>();
  return _rect;
}

void Graphic::Awake() {
  if (!rectTransform()) _rect = &gameObject().AddComponent<RectTransform>();
  _rect->SetAttachedGraphic(this);
}

void Graphic::OnDestroy() {
  // Detaches only itself; another graphic may have taken the slot since.
  if (_rect && _rect->AttachedGraphic() == this) _rect->SetAttachedGraphic(nullptr);
}

bool Graphic::Raycast(Vector2 p) const {
  const RectTransform* rt = rectTransform();
  return rt && rt->WorldRect().Contains(p);
}

const std::vector<UiQuad>& Graphic::Geometry(float pixelScale, bool layoutCurrent) {
  RectTransform* rt = rectTransform();
  if (!rt) {
    _geometry.clear();
    return _geometry;
  }
  const std::uint64_t revision = layoutCurrent ? rt->CachedRevision() : rt->Revision();
  const bool scaleChanged = DependsOnPixelScale() && pixelScale != _pixelScale;
  if (_geometryDirty || revision != _rectRevision || scaleChanged) {
    _geometryDirty = false;
    _rectRevision = revision;
    _pixelScale = pixelScale;
    _geometry.clear();
    const Vector2 scale = rt->CachedWorldScale();
    // A zero scale (an element not yet popped in) covers nothing: not even text is rasterised for it.
    if (scale.x == 0 || scale.y == 0) return _geometry;
    const Vector2 size = rt->CachedSize();
    BuildGeometry(_geometry, Rect{0, 0, size.x, size.y}, pixelScale);
    MapToCanvas(*rt, pixelScale);
    ++_rebuilds;
  }
  return _geometry;
}

void Graphic::MapToCanvas(const RectTransform& rt, float pixelScale) {
  for (UiQuad& q : _geometry)
    for (Vector2& p : q.position) p = rt.CachedLocalToCanvas(p);
  if (!SnapsToPixels() || _geometry.empty() || pixelScale <= 0) return;
  // Moved as a whole, so the texels of text drawn at its rasterised size land on whole pixels.
  const Vector2 first = _geometry.front().position[0];
  const Vector2 shift{std::round(first.x * pixelScale) / pixelScale - first.x,
                      std::round(first.y * pixelScale) / pixelScale - first.y};
  for (UiQuad& q : _geometry)
    for (Vector2& p : q.position) p = p + shift;
}

}  // namespace Platform
