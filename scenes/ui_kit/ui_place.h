#pragma once
// Where an interface element sits in its parent's rectangle, in canvas units (the 1080x1920 canvas, y up):
// the two anchor points of the parent that its edges follow, its own pivot, the pivot's offset from the
// anchors, and its size beyond the anchors' span. The named forms cover how screens place things.
#include "platform/core/math.h"
#include "platform/render/pictures.h"

namespace Kovo {

struct UiPlace {
  Platform::Vector2 anchorMin{0, 0};
  Platform::Vector2 anchorMax{0, 0};
  Platform::Vector2 pivot{0.5f, 0.5f};
  Platform::Vector2 offset{0, 0};
  Platform::Vector2 size{0, 0};

  // Centred at `centre` from the parent's bottom-left corner.
  static constexpr UiPlace Centre(Platform::Vector2 centre, Platform::Vector2 size) {
    return {{0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size};
  }
  // Tied to one point of the parent (0..1 from its bottom-left corner): its own `pivot` point stands
  // `offset` away from it.
  static constexpr UiPlace At(Platform::Vector2 anchor, Platform::Vector2 pivot, Platform::Vector2 offset,
                              Platform::Vector2 size) {
    return {anchor, anchor, pivot, offset, size};
  }
  // Over a rectangle of the parent given as in a picture: x and y of its top-left corner from the parent's
  // top-left corner, y down (the slots of a frame picture).
  static constexpr UiPlace Slot(const Platform::PictureArea& area) {
    return {{0, 1}, {0, 1}, {0, 1}, {area.x, -area.y}, {area.width, area.height}};
  }
  // The parent's whole rectangle.
  static constexpr UiPlace Fill() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
  // Along one edge of the parent, `thickness` deep, its whole length: anchored at both ends of that edge
  // (x or y of 0 or 1 in `edge`, the other 0.5).
  static constexpr UiPlace Edge(Platform::Vector2 edge, float thickness) {
    const bool horizontal = edge.x == 0.5f;
    return horizontal ? UiPlace{{0, edge.y}, {1, edge.y}, {0.5f, edge.y}, {0, 0}, {0, thickness}}
                      : UiPlace{{edge.x, 0}, {edge.x, 1}, {edge.x, 0.5f}, {0, 0}, {thickness, 0}};
  }
};

}  // namespace Kovo
