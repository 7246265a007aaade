#pragma once
// Base of everything an interface canvas draws (images, labels): a colour, whether it catches pointer
// raycasts, and geometry in canvas units that is rebuilt only when the graphic or its rect changes.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/alpha_target.h"
#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_quad.h"

namespace Platform {

class Graphic : public Component, public IAlphaTarget {
 public:
  Color GetColor() const override { return _color; }
  void SetColor(Color color) override;
  // Multiplied with the colour when drawing; selectables put their state tint here.
  Color Tint() const { return _tint; }
  void SetTint(Color tint) { _tint = tint; }
  // The colour the quads are drawn with (before the tint); a label that bakes its colour draws white.
  virtual Color DrawColor() const { return _color; }
  // Whether pointers hit this graphic (and so are blocked from what lies below).
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool value) { _raycastTarget = value; }
  // True when the canvas point lies on the graphic (its rect, by default).
  virtual bool Raycast(Vector2 canvasPoint) const;

  // The RectTransform of the object (added at Awake when missing); nullptr before both.
  RectTransform* rectTransform() const;

  // The quads in canvas units for the given output scale (pixels per canvas unit), rebuilt when something
  // changed, and the texture they sample (nullptr: flat colour). They follow the whole transform: built in
  // the element's own units, then scaled and placed as the rect is; a zero scale draws nothing.
  // `layoutCurrent`: the canvas walk has just refreshed the rect, so the ancestors need no look.
  const std::vector<UiQuad>& Geometry(float pixelScale, bool layoutCurrent = false);
  Texture* GeometryTexture() const { return _texture.get(); }
  // Number of geometry rebuilds so far (tests and benchmarks check that idle frames rebuild nothing).
  std::uint64_t RebuildCount() const { return _rebuilds; }

 protected:
  // Fills `out` with the quads of the graphic inside `rect`, in the element's own units (its unscaled
  // rect, origin at its bottom-left corner), for the output scale; the caller maps them through the
  // transform.
  virtual void BuildGeometry(std::vector<UiQuad>& out, const Rect& rect, float pixelScale) = 0;
  // Whether the geometry depends on the output scale (text is rasterised at the output's resolution).
  virtual bool DependsOnPixelScale() const { return false; }
  // Whether the mapped quads are moved to whole output pixels (text sampled between pixels blurs).
  virtual bool SnapsToPixels() const { return false; }
  // Asks for a rebuild before the next draw.
  void SetGeometryDirty() { _geometryDirty = true; }
  void SetGeometryTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }

  void Awake() override;
  void OnDestroy() override;

 private:
  // Own units to canvas units through the rect's transform, then to whole pixels where asked.
  void MapToCanvas(const RectTransform& rt, float pixelScale);

  Color _color = Color::White();
  Color _tint = Color::White();
  bool _raycastTarget = true;
  mutable RectTransform* _rect = nullptr;
  std::vector<UiQuad> _geometry;
  std::shared_ptr<Texture> _texture;
  bool _geometryDirty = true;
  std::uint64_t _rectRevision = 0;
  float _pixelScale = 0;
  std::uint64_t _rebuilds = 0;
};

}  // namespace Platform
