/*
 * Keeps a process-wide list of enabled masks and works out each one's area in world space.
 * Enabling adds a mask; disabling, destroying or the destructor removes it, so the list's raw
 * pointers do not outlive their masks.
 */
#include "platform/render/sprite_mask.h"

#include <algorithm>

#include "platform/core/transform.h"

namespace Platform {
namespace {

std::vector<SpriteMask*>& List() {
  static std::vector<SpriteMask*> list;
  return list;
}

}  // namespace

SpriteMask::~SpriteMask() { Unlist(); }

const std::vector<SpriteMask*>& SpriteMask::Registered() { return List(); }

void SpriteMask::WorldCorners(std::array<Vector3, 4>& corners) const {
  Vector2 lo{-size.x * 0.5f, -size.y * 0.5f}, hi{size.x * 0.5f, size.y * 0.5f};
  if (sprite) {
    lo = sprite->LocalMin();
    hi = sprite->LocalMax();
  }
  const Matrix4x4 world = transform().LocalToWorldMatrix();
  corners[0] = world.MultiplyPoint({lo.x, lo.y, 0});
  corners[1] = world.MultiplyPoint({lo.x, hi.y, 0});
  corners[2] = world.MultiplyPoint({hi.x, hi.y, 0});
  corners[3] = world.MultiplyPoint({hi.x, lo.y, 0});
}

void SpriteMask::OnEnable() {
  // A second enable would list the mask twice; the same flag lets Unlist be called again from each
  // of its callers without effect.
  if (_listed) return;
  _listed = true;
  List().push_back(this);
}

void SpriteMask::OnDisable() { Unlist(); }
void SpriteMask::OnDestroy() { Unlist(); }

void SpriteMask::Unlist() {
  if (!_listed) return;
  _listed = false;
  auto& list = List();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace Platform
