/*
 * Turns a pixel rectangle of a shared texture into what a quad needs: corners around the pivot in
 * world units and texture coordinates from 0 to 1. FromTexture goes through Create, which holds
 * the rectangle to the texture and settles the scale once, so the getters need not check either
 * again.
 */
#include "platform/render/sprite.h"

#include <algorithm>

namespace Platform {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, SDL_Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, std::string name) {
  if (!texture) return nullptr;
  std::shared_ptr<Sprite> sprite(new Sprite());
  // A rect outside the texture would sample garbage: keep it inside.
  rect.x = std::clamp(rect.x, 0, texture->Width());
  rect.y = std::clamp(rect.y, 0, texture->Height());
  // The room left depends on x, so x is held first: in a texture 100 wide, x 90 and w 30 give w
  // 10.
  rect.w = std::clamp(rect.w, 0, texture->Width() - rect.x);
  rect.h = std::clamp(rect.h, 0, texture->Height() - rect.y);
  sprite->_texture = std::move(texture);
  sprite->_rect = rect;
  sprite->_pivot = pivot;
  // WorldSize divides by this, so zero and negative scales are replaced.
  sprite->_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  // Read through _texture, since texture was moved from above.
  sprite->_name = name.empty() ? sprite->_texture->Name() : std::move(name);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit, std::string name) {
  if (!texture) return nullptr;
  SDL_Rect rect{0, 0, texture->Width(), texture->Height()};
  return Create(std::move(texture), rect, {0.5f, 0.5f}, pixelsPerUnit, std::move(name));
}

Vector2 Sprite::WorldSize() const {
  return {static_cast<float>(_rect.w) / _pixelsPerUnit, static_cast<float>(_rect.h) / _pixelsPerUnit};
}

Vector2 Sprite::LocalMin() const {
  Vector2 size = WorldSize();
  // A 200 by 100 sprite at 100 pixels per unit with pivot (0.5, 0) runs from (-1, 0) to (1, 1).
  return {-_pivot.x * size.x, -_pivot.y * size.y};
}

Vector2 Sprite::LocalMax() const {
  Vector2 size = WorldSize();
  return {(1 - _pivot.x) * size.x, (1 - _pivot.y) * size.y};
}

float Sprite::U0() const { return _texture->Width() ? static_cast<float>(_rect.x) / static_cast<float>(_texture->Width()) : 0; }
float Sprite::V0() const { return _texture->Height() ? static_cast<float>(_rect.y) / static_cast<float>(_texture->Height()) : 0; }
float Sprite::U1() const {
  return _texture->Width() ? static_cast<float>(_rect.x + _rect.w) / static_cast<float>(_texture->Width()) : 1;
}
float Sprite::V1() const {
  return _texture->Height() ? static_cast<float>(_rect.y + _rect.h) / static_cast<float>(_texture->Height()) : 1;
}

}  // namespace Platform
