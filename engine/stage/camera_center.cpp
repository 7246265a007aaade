#include "engine/stage/camera_center.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace Kovo {

using Platform::Vector3;

namespace {
// How far the lines are drawn from their corner.
constexpr float kProjection = 10000.0f;
// Lines farther apart than this (world units) do not meet.
constexpr float kPlanarTolerance = 1e-3f;
// A construction that moves the camera less than this is the last.
constexpr float kSettled = 1e-5f;
constexpr int kMaxSteps = 8;
}  // namespace

void CameraCenter::Awake() { _cam = GetComponent<Platform::Camera>(); }

void CameraCenter::Start() { CalculateCamPosition(); }

Vector3 CameraCenter::DrawProjectedLine(Vector3 pointA, Vector3 pointB, float projectionDistance) {
  return pointA + (pointB - pointA).Normalized() * projectionDistance;
}

bool CameraCenter::LineLineIntersection(Vector3& intersection, Vector3 point1, Vector3 direction1, Vector3 point2,
                                        Vector3 direction2) {
  const Vector3 d1 = direction1.Normalized();
  const Vector3 d2 = direction2.Normalized();
  const Vector3 between = point2 - point1;
  const Vector3 normal = d1.Cross(d2);
  const float sinAngle = normal.Length();
  if (sinAngle < 1e-4f) return false;  // parallel
  if (std::fabs(between.Dot(normal * (1.0f / sinAngle))) > kPlanarTolerance) return false;  // skew
  const float t = between.Cross(d2).Dot(normal) / (sinAngle * sinAngle);
  intersection = point1 + d1 * t;
  return true;
}

float CameraCenter::Step() {
  _cam->CalculateFrustumCorners({0, 0, 1, 1}, _cam->farClipPlane, _corners);
  const Vector3 position = transform().Position();
  for (Vector3& corner : _corners) corner = _cam->CameraToWorldVector(corner);
  // Each line runs from a far corner of the view toward its bound.
  const Vector3 from1 = position + _corners[0];
  const Vector3 from2 = position + _corners[3];
  const Vector3 to1 = DrawProjectedLine(from1, LeftBound->transform().Position(), kProjection);
  const Vector3 to2 = DrawProjectedLine(from2, RightBound->transform().Position(), kProjection);
  _intersect = LineLineIntersection(_intersectionPoint, from1, to1 - from1, from2, to2 - from2);
  if (!_intersect) return 0;
  transform().SetPosition(_intersectionPoint);
  return (_intersectionPoint - position).Length();
}

void CameraCenter::CalculateCamPosition() {
  if (!_cam || !LeftBound || !RightBound) return;
  // The corners are a finite distance away, so a line from a far corner toward a bound is close to, but
  // not exactly, the view's edge seen from the camera's new place; repeating from there closes the gap.
  for (int i = 0; i < kMaxSteps; ++i)
    if (Step() < kSettled) break;
}

}  // namespace Kovo
