/*
 * Computes the centred canvas rectangle and maps points through it, flipping y between the
 * window's downward and the canvas's upward axis.
 */
#include "platform/input/letterbox.h"

#include <algorithm>
#include <cmath>

namespace Platform {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight, float refWidth, float refHeight) {
  Letterbox box;
  box.referenceWidth = refWidth;
  box.referenceHeight = refHeight;
  // A degenerate size gives an empty box, for which ToCanvas answers (-1, -1) instead of dividing
  // by zero.
  if (windowWidth <= 0 || windowHeight <= 0 || refWidth <= 0 || refHeight <= 0) {
    box.x = box.y = 0;
    box.width = box.height = 0;
    return box;
  }
  // The tighter side decides: a 1920x1080 window gives min(1.78, 0.5625), hence a 608x1080 box at
  // x = 656.
  const float scale = std::min(static_cast<float>(windowWidth) / refWidth, static_cast<float>(windowHeight) / refHeight);
  const float w = std::round(refWidth * scale);
  const float h = std::round(refHeight * scale);
  box.width = std::max(1.0f, w);
  box.height = std::max(1.0f, h);
  box.x = std::floor((static_cast<float>(windowWidth) - box.width) / 2);
  box.y = std::floor((static_cast<float>(windowHeight) - box.height) / 2);
  return box;
}

Vector2 Letterbox::ToCanvas(Vector2 p) const {
  if (width <= 0 || height <= 0) return {-1, -1};
  const float u = (p.x - x) / width;
  const float v = (p.y - y) / height;
  return {u * referenceWidth, (1 - v) * referenceHeight};
}

Vector2 Letterbox::ToWindow(Vector2 c) const {
  return {x + c.x / referenceWidth * width, y + (1 - c.y / referenceHeight) * height};
}

}  // namespace Platform
