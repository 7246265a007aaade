#pragma once
// Something whose colour, and so whose alpha, animations and tweens can drive: sprite renderers, and
// interface images and labels. Components implement it beside Component; find it with
// GetComponent<IAlphaTarget>().
#include "platform/core/math.h"

namespace Platform {

class IAlphaTarget {
 public:
  virtual ~IAlphaTarget() = default;
  // The tint colour with its alpha, 0..1 straight alpha.
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color color) = 0;
  // The alpha alone; the colour channels are kept.
  float GetAlpha() const { return GetColor().a; }
  void SetAlpha(float alpha) { SetColor(GetColor().WithAlpha(alpha)); }
};

}  // namespace Platform
