/*
 * Places a sprite's local rectangle in the world and hands it to the drawer as a tinted quad.
 * Corners and texture coordinates are matched by index, so WorldCorners and Draw must keep the
 * same order.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/transform.h"

namespace Platform {

bool SpriteRenderer::WorldCorners(std::array<Vector3, 4>& corners) const {
  if (!sprite) return false;
  const Matrix4x4 world = transform().LocalToWorldMatrix();
  const Vector2 lo = sprite->LocalMin(), hi = sprite->LocalMax();
  corners[0] = world.MultiplyPoint({lo.x, lo.y, 0});
  corners[1] = world.MultiplyPoint({lo.x, hi.y, 0});
  corners[2] = world.MultiplyPoint({hi.x, hi.y, 0});
  corners[3] = world.MultiplyPoint({hi.x, lo.y, 0});
  return true;
}

void SpriteRenderer::Draw(WorldDrawer& drawer) {
  std::array<Vector3, 4> corners;
  if (color.a <= 0 || !WorldCorners(corners)) return;
  // Texture v grows downwards, so the bottom corners take the rect's lower edge (V1).
  float u0 = sprite->U0(), u1 = sprite->U1(), v0 = sprite->V0(), v1 = sprite->V1();
  // Swapping the coordinates mirrors the picture inside the same rectangle, so an off-centre pivot
  // stays where it was.
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  const std::array<SDL_FPoint, 4> uvs = {SDL_FPoint{u0, v1}, SDL_FPoint{u0, v0}, SDL_FPoint{u1, v0},
                                         SDL_FPoint{u1, v1}};
  drawer.DrawQuad(sprite->GetTexture().get(), corners, uvs, color, maskInteraction);
}

}  // namespace Platform
