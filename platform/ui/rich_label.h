#pragma once
// A label whose font and material (outline and shadow) are swapped per language: the text is composed
// with its outline and shadow into one texture, in the label's colour; alpha is still applied when drawn.
#include "platform/ui/font_material.h"
#include "platform/ui/label.h"

namespace Platform {

class RichLabel : public Label {
 public:
  const FontMaterial& Material() const { return _material; }
  void SetMaterial(const FontMaterial& material);
  // The colour is baked into the texture, so changing its red, green or blue re-rasterises the text.
  void SetColor(Color color) override;
  Color DrawColor() const override { return Color::White().WithAlpha(GetColor().a); }

 protected:
  SDL_Surface* RenderText(int pixelSize, int wrapPixels, float pixelScale) override;
  Vector2 DecorationSize(float pixelScale) const override;

 private:
  FontMaterial _material;
};

}  // namespace Platform
