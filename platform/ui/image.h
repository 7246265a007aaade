#pragma once
// A picture in the interface: a sprite (or flat colour without one) tinted by its colour, drawn whole,
// nine-sliced (when the sprite has borders, the corners keep their size), or filled partly by an amount
// horizontally, vertically or radially (bars, cooldown rings).
#include <memory>

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace Platform {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  // Fill origins: Horizontal 0 left, 1 right. Vertical 0 bottom, 1 top. Radial90: the corner 0 bottom-left,
  // 1 top-left, 2 top-right, 3 bottom-right. Radial180 and Radial360: the side 0 bottom, 1 left, 2 top, 3 right.
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Canvas units per sprite pixel are kReferencePixelsPerUnit / the sprite's pixels per unit.
  static constexpr float kReferencePixelsPerUnit = 100;

  const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  Type GetType() const { return _type; }
  void SetType(Type type);
  FillMethod GetFillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod method);
  int FillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin);
  // 0..1 of the picture shown when filled.
  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);
  // Radial fills sweep clockwise (seen on screen) when true.
  bool FillClockwise() const { return _clockwise; }
  void SetFillClockwise(bool clockwise);
  // Keep the sprite's proportions inside the rect (simple and filled images), centred.
  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool preserve);
  // Resizes the rect to the sprite's size in canvas units.
  void SetNativeSize();

 protected:
  void BuildGeometry(std::vector<UiQuad>& out, const Rect& rect, float pixelScale) override;

 private:
  void AddSimple(std::vector<UiQuad>& out, const Rect& r) const;
  void AddSliced(std::vector<UiQuad>& out, const Rect& r) const;
  void AddFilled(std::vector<UiQuad>& out, const Rect& r) const;
  void AddRadial(std::vector<UiQuad>& out, const Rect& r, float centreU, float centreV, float startDegrees, float span) const;
  Rect AspectRect(const Rect& r) const;
  // Texture coordinates of the sprite: u0 left, u1 right, v0 top, v1 bottom.
  void SpriteUV(float& u0, float& v0, float& u1, float& v1) const;
  // A quad over part of a rect given in 0..1 fractions of it (u right, v up).
  UiQuad Part(const Rect& r, float x0, float y0, float x1, float y1) const;

  std::shared_ptr<Sprite> _sprite;
  Type _type = Type::Simple;
  FillMethod _fillMethod = FillMethod::Radial360;
  int _fillOrigin = 0;
  float _fillAmount = 1;
  bool _clockwise = true;
  bool _preserveAspect = false;
};

}  // namespace Platform
