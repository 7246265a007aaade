#pragma once
// The world behind a menu or results screen: an orthographic camera over the canvas with a backdrop picture,
// so that particles drawn by the camera show between the backdrop and the interface, and one-shot bursts of
// sparks placed by canvas points.
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace Platform {
class Camera;
class ParticleSystem;
}  // namespace Platform

namespace Kovo {

class UiBackdrop {
 public:
  // The main camera over the whole canvas, with the picture (when the content set has it) drawn over all of it.
  static Platform::Camera& Create(std::string_view resourcePath);
  // World position of a canvas point for that camera.
  static Platform::Vector3 CanvasToWorld(Platform::Vector2 canvasPoint, float z = -1);
  // A one-shot burst of `count` sparks at a world position, started by Play().
  static Platform::ParticleSystem& Sparks(const std::string& name, Platform::Vector3 worldPosition,
                                          Platform::Color color, int count);
};

}  // namespace Kovo
