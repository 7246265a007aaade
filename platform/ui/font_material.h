#pragma once
// How a rich label's glyphs are dressed: an outline and a drop shadow, in canvas units. Named, so
// localization can swap one material for another by name along with the font.
#include <string>

#include "platform/core/math.h"

namespace Platform {

struct FontMaterial {
  std::string name = "Default";
  Color outlineColor = Color::Black();
  float outlineWidth = 0;             // canvas units around every glyph; 0 for none
  Color shadowColor{0, 0, 0, 0.5f};
  Vector2 shadowOffset{};             // canvas units, y up; zero for no shadow

  bool operator==(const FontMaterial&) const = default;
};

}  // namespace Platform
