#pragma once
// A rectangle of a texture with a pivot and a scale in pixels per world unit: what sprite renderers and
// interface images draw.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace Platform {

// Borders in pixels kept unscaled when an interface image stretches the sprite (nine-slice).
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite {
 public:
  // A sprite of part of a texture. `rect` is in texture pixels (y down); `pivot` is 0..1 from the
  // bottom-left corner. Returns nullptr without a texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, SDL_Rect rect,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                        std::string name = {});
  // A sprite of the whole texture, pivot at the centre.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f,
                                             std::string name = {});

  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  const SDL_Rect& Rect() const { return _rect; }
  Vector2 Pivot() const { return _pivot; }
  float PixelsPerUnit() const { return _pixelsPerUnit; }
  const std::string& Name() const { return _name; }
  SpriteBorder Border() const { return _border; }
  void SetBorder(SpriteBorder border) { _border = border; }

  // Size in world units (rect size over pixels per unit).
  Vector2 WorldSize() const;
  // The local-space rectangle of the sprite around its pivot, in world units: min and max corners.
  Vector2 LocalMin() const;
  Vector2 LocalMax() const;
  // Texture coordinates (0..1) of the rect's corners; v grows downwards as in the texture.
  float U0() const;
  float V0() const;
  float U1() const;
  float V1() const;

 private:
  Sprite() = default;
  std::shared_ptr<Texture> _texture;
  SDL_Rect _rect{0, 0, 0, 0};
  Vector2 _pivot{0.5f, 0.5f};
  float _pixelsPerUnit = 100.0f;
  std::string _name;
  SpriteBorder _border;
};

}  // namespace Platform
