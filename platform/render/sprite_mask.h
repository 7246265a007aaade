#pragma once
// A mask area in the world: the rectangle of its sprite (or of `size` when it has none) on its
// transform. Renderers set to VisibleOutsideMask are hidden inside it, VisibleInsideMask ones only show
// inside it. The mask itself is invisible.
#include <array>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/sprite.h"

namespace Platform {

class SpriteMask : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Vector2 size{1, 1};  // world units around the centre, used without a sprite

  SpriteMask() = default;
  explicit SpriteMask(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}
  ~SpriteMask() override;

  // Enabled masks of active objects.
  static const std::vector<SpriteMask*>& Registered();
  // World-space corners of the area, in order around it.
  void WorldCorners(std::array<Vector3, 4>& corners) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Unlist();
  bool _listed = false;
};

}  // namespace Platform
