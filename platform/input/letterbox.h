#pragma once
// Where the portrait reference canvas sits inside a window: the largest rectangle of the canvas's aspect
// that fits, centred, with bars on the other sides. Maps window points to canvas units and back.
#include "platform/core/math.h"

namespace Platform {

struct Letterbox {
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;

  // The canvas rectangle in window pixels, origin top-left, y down.
  float x = 0, y = 0, width = kReferenceWidth, height = kReferenceHeight;
  float referenceWidth = kReferenceWidth, referenceHeight = kReferenceHeight;

  // Fits the reference canvas into a window; sizes are whole pixels, as a renderer viewport would be.
  static Letterbox Fit(int windowWidth, int windowHeight, float refWidth = kReferenceWidth,
                       float refHeight = kReferenceHeight);
  // Canvas units per window pixel is 1 / Scale().
  float Scale() const { return width / referenceWidth; }
  // Window point (pixels, y down) to canvas units (origin bottom-left, y up). Points on the bars fall
  // outside 0..reference size.
  Vector2 ToCanvas(Vector2 windowPoint) const;
  // Canvas units to window pixels (y down).
  Vector2 ToWindow(Vector2 canvasPoint) const;
};

}  // namespace Platform
