#pragma once
// Draws a sprite on its object's transform: the sprite rectangle around its pivot, in world units
// (pixels over pixels per unit), scaled and turned by the transform, tinted by a colour with alpha.
#include <array>
#include <memory>

#include "platform/core/math.h"
#include "platform/render/alpha_target.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/world_drawer.h"

namespace Platform {

class SpriteRenderer : public Renderer, public IAlphaTarget {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();   // multiplies the sprite's pixels; alpha 0 draws nothing
  bool flipX = false;             // mirrors the picture, not the transform
  bool flipY = false;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  SpriteRenderer() = default;
  explicit SpriteRenderer(std::shared_ptr<Sprite> s, Color tint = Color::White())
      : sprite(std::move(s)), color(tint) {}

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  // World-space corners of the drawn rectangle: bottom-left, top-left, top-right, bottom-right.
  // False without a sprite.
  bool WorldCorners(std::array<Vector3, 4>& corners) const;

  void Draw(WorldDrawer& drawer) override;
};

}  // namespace Platform
