/*
 * Ties a graphic to its object's RectTransform and caches its quads, calling BuildGeometry only
 * when the graphic, its rect revision or a relevant output scale changed.
 */
#include "platform/ui/graphic.h"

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
  // With layoutCurrent the caller vouches that the rect is fresh, so the cached revision is
  // enough.
  const std::uint64_t revision = layoutCurrent ? rt->CachedRevision() : rt->Revision();
  const bool scaleChanged = DependsOnPixelScale() && pixelScale != _pixelScale;
  if (_geometryDirty || revision != _rectRevision || scaleChanged) {
    // Cleared before building, so a request made during the build survives for the next call.
    _geometryDirty = false;
    _rectRevision = revision;
    _pixelScale = pixelScale;
    _geometry.clear();
    BuildGeometry(_geometry, rt->CachedWorldRect(), pixelScale);
    ++_rebuilds;
  }
  return _geometry;
}

}  // namespace Platform
