#pragma once
// One textured quad of an interface graphic, in canvas units: corners bottom-left, top-left, top-right,
// bottom-right, with texture coordinates (v down, as in the texture) and a colour multiplier.
#include "platform/core/math.h"

namespace Platform {

struct UiQuad {
  Vector2 position[4];
  Vector2 uv[4];
  Color color = Color::White();
};

}  // namespace Platform
