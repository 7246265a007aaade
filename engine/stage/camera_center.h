#pragma once
// Places a camera so that two boundary objects sit on the bottom corners of its view: the left bound on
// the line through the view's bottom-left corner, the right bound on the line through its bottom-right
// corner. The camera keeps its rotation and only moves; with lines that do not meet it stays put.
#include <array>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Platform {
class Camera;
class GameObject;
}  // namespace Platform

namespace Kovo {

class CameraCenter : public Platform::Component {
 public:
  // The boundary objects; set by the scene.
  Platform::GameObject* LeftBound = nullptr;
  Platform::GameObject* RightBound = nullptr;

  // Moves the camera (see the class comment). Called at start; call again after moving the bounds.
  void CalculateCamPosition();
  // The point `projectionDistance` from `pointA` toward `pointB`.
  static Platform::Vector3 DrawProjectedLine(Platform::Vector3 pointA, Platform::Vector3 pointB, float projectionDistance);
  // The meeting point of two lines, each a point and a direction: found only when they lie in one plane
  // (within a small tolerance) and are not parallel.
  static bool LineLineIntersection(Platform::Vector3& intersection, Platform::Vector3 point1, Platform::Vector3 direction1,
                                   Platform::Vector3 point2, Platform::Vector3 direction2);

  Platform::Camera* cam() const { return _cam; }
  // The corners of the view at the far plane, world-oriented, bottom-left, top-left, top-right, bottom-right.
  const std::array<Platform::Vector3, 4>& corners() const { return _corners; }
  Platform::Vector3 intersectionPoint() const { return _intersectionPoint; }
  bool intersect() const { return _intersect; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  // One construction from the camera's present place; returns how far it moved the camera.
  float Step();

  Platform::Camera* _cam = nullptr;
  std::array<Platform::Vector3, 4> _corners{};
  Platform::Vector3 _intersectionPoint{};
  bool _intersect = false;
};

}  // namespace Kovo
