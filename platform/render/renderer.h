#pragma once
// Base of the components a camera draws (sprite renderers, particle systems). While enabled on an active
// object a renderer is in the list the cameras walk; cameras sort by sortingOrder, then back to front.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Platform {

class WorldDrawer;

class Renderer : public Component {
 public:
  // Lower orders draw first (behind); within one order, farther renderers draw first.
  int sortingOrder = 0;

  ~Renderer() override;

  // Enabled renderers of active objects, in no particular order.
  static const std::vector<Renderer*>& Registered();
  // Increases each time a renderer is listed; ties in sorting keep this order.
  std::uint64_t Sequence() const { return _sequence; }

  // The point used for back-to-front sorting (the object's world position by default).
  virtual Vector3 SortingPosition() const;
  // Adds this renderer's quads for the camera being drawn.
  virtual void Draw(WorldDrawer& drawer) = 0;

 protected:
  // Subclasses overriding these must call the base.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Unlist();
  size_t _index = SIZE_MAX;  // position in the list, for constant-time removal
  std::uint64_t _sequence = 0;
};

}  // namespace Platform
