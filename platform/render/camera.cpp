/*
 * Places a camera in the world, converts points between world, camera, viewport, screen and output
 * pixels, and draws the registered renderers as a pass of the render device. Enabling a camera
 * puts it in a shared list and adds its pass; disabling or destroying it undoes both, and
 * LateUpdate adds the pass again when the device has changed. The conversions start from one
 * scale-free basis and from the canvas size, read anew on each call, so they follow the transform
 * and the viewport. Render hands the same basis to the drawer, then feeds it masks first and
 * sorted renderers after.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_mask.h"

namespace Platform {
namespace {

std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

bool InLayerMask(std::uint32_t mask, int layer) {
  // The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
  // count, is undefined. With mask 5 (bits 0 and 2), layers 0 and 2 pass and layer 1 does not.
  return layer >= 0 && layer < 32 && (mask & (1u << static_cast<unsigned>(layer))) != 0;
}

}  // namespace

Camera::~Camera() {
  // The pass callbacks and the shared list both hold this pointer, so neither may outlive the
  // camera. Both calls do nothing when already done, which lets OnDisable, OnDestroy and the
  // destructor run one after another.
  RemovePass();
  Unregister();
}

Camera* Camera::Main() {
  for (Camera* c : Cameras())
    if (c->isMain) return c;
  return Cameras().empty() ? nullptr : Cameras().front();
}

// This is the live list, not a copy: enabling or disabling a camera while walking it changes the
// vector and can invalidate iterators.
const std::vector<Camera*>& Camera::AllCameras() { return Cameras(); }

void Camera::OnEnable() {
  Register();
  AddPass();
}

void Camera::LateUpdate() {
  // A camera enabled before the device existed (or under an older device) joins the current one.
  RenderDevice* device = RenderDevice::Current();
  if (device && (!_passId || _passDevice != device->Serial())) {
    RemovePass();
    AddPass();
  }
}

void Camera::OnDisable() {
  RemovePass();
  Unregister();
}

void Camera::OnDestroy() {
  RemovePass();
  Unregister();
}

void Camera::Register() {
  if (_registered) return;
  _registered = true;
  Cameras().push_back(this);
  // Room for 256 renderers up front, so Render's list rarely has to grow during a frame.
  _items.reserve(256);
}

void Camera::Unregister() {
  if (!_registered) return;
  _registered = false;
  auto& list = Cameras();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Camera::AddPass() {
  RenderDevice* device = RenderDevice::Current();
  // A nonzero _passId means a pass exists, so a camera never holds two. Without a device nothing
  // is added, and LateUpdate tries again.
  if (!device || _passId) return;
  // The order is fixed here from _depth, while both callbacks read the camera when they run, so a
  // change of clearFlags needs no new pass.
  _passId = device->AddPass(RenderDevice::kWorldPassOrder + _depth, [this] { Render(); },
                            [this] { return clearFlags == ClearFlags::SolidColor; });
  _passDevice = device->Serial();
}

void Camera::RemovePass() {
  if (!_passId) return;
  // Looks the device up by the serial saved with the pass, because the id means something only to
  // the device that issued it; the current device may be another one.
  if (RenderDevice* device = RenderDevice::FromSerial(_passDevice)) device->RemovePass(_passId);
  _passId = 0;
  _passDevice = 0;
}

void Camera::SetDepth(int depth) {
  if (depth == _depth) return;
  _depth = depth;
  // The device got the order when the pass was added, so a new depth takes effect only by adding
  // it again. Without a pass, the stored depth waits for the next AddPass.
  if (_passId) {
    RemovePass();
    AddPass();
  }
}

SDL_Rect Camera::PixelRect() const {
  if (RenderDevice* device = RenderDevice::Current()) {
    SDL_Rect r = device->CanvasViewport();
    // An empty viewport falls through to the default size, which keeps Aspect and the screen
    // conversions from dividing by zero.
    if (r.w > 0 && r.h > 0) return r;
  }
  return SDL_Rect{0, 0, kDefaultPixelWidth, kDefaultPixelHeight};
}

float Camera::Aspect() const {
  SDL_Rect r = PixelRect();
  return static_cast<float>(r.w) / static_cast<float>(r.h);
}

Camera::Basis Camera::WorldBasis() const {
  // The view ignores scale: only the object's position and turn place the camera.
  const Matrix4x4 m = transform().LocalToWorldMatrix();
  Basis b;
  // The first matrix index is the column: columns 0 to 2 are the object's axes and column 3 its
  // position. Normalizing the axes takes the scale out.
  b.position = {m.m[3][0], m.m[3][1], m.m[3][2]};
  b.right = Vector3{m.m[0][0], m.m[0][1], m.m[0][2]}.Normalized();
  b.up = Vector3{m.m[1][0], m.m[1][1], m.m[1][2]}.Normalized();
  b.forward = Vector3{m.m[2][0], m.m[2][1], m.m[2][2]}.Normalized();
  return b;
}

Vector3 Camera::Right() const { return WorldBasis().right; }
Vector3 Camera::Up() const { return WorldBasis().up; }
Vector3 Camera::Forward() const { return WorldBasis().forward; }
Vector3 Camera::Position() const { return WorldBasis().position; }

Vector3 Camera::WorldToCameraPoint(Vector3 world) const {
  const Basis b = WorldBasis();
  const Vector3 d = world - b.position;
  // Each dot product measures the offset along one unit axis, so the results stay in world units
  // and z is negative behind the camera.
  return {d.Dot(b.right), d.Dot(b.up), d.Dot(b.forward)};
}

Vector3 Camera::CameraToWorldPoint(Vector3 c) const {
  const Basis b = WorldBasis();
  return b.position + b.right * c.x + b.up * c.y + b.forward * c.z;
}

Vector3 Camera::CameraToWorldVector(Vector3 c) const {
  const Basis b = WorldBasis();
  return b.right * c.x + b.up * c.y + b.forward * c.z;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 c = WorldToCameraPoint(world);
  const float aspect = Aspect();
  float nx, ny;
  if (orthographic) {
    // The view's half extents map to ±1: with size 5 and aspect 0.5625 the half width is 2.8125,
    // so x = 2.8125 gives nx = 1 and viewport x = 1, the right edge.
    nx = c.x / (orthographicSize * aspect);
    ny = c.y / orthographicSize;
  } else {
    // A point behind the camera has no place on screen; its projection mirrors, as in every engine.
    const float f = 1.0f / std::tan(fieldOfView * kDegreesToRadians * 0.5f);
    // Depths too close to zero are replaced by a tiny positive one to avoid dividing by zero; the
    // z returned below is still the real depth.
    const float z = std::fabs(c.z) > 1e-12f ? c.z : 1e-12f;
    nx = c.x * f / (aspect * z);
    // With a 90 degree field of view f is 1, so y = 5 at depth 10 gives ny = 0.5 and viewport y =
    // 0.75.
    ny = c.y * f / z;
  }
  return {0.5f + 0.5f * nx, 0.5f + 0.5f * ny, c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  const float aspect = Aspect();
  const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
  Vector3 c;
  if (orthographic) {
    c = {nx * orthographicSize * aspect, ny * orthographicSize, v.z};
  } else {
    const float t = std::tan(fieldOfView * kDegreesToRadians * 0.5f);
    // Reverses the projection at the depth given in v.z: viewport y 0.75 at depth 10 and 90
    // degrees gives ny = 0.5 and y = 5. At depth 0 every viewport point lands on the camera's
    // position.
    c = {nx * v.z * t * aspect, ny * v.z * t, v.z};
  }
  return CameraToWorldPoint(c);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 v = WorldToViewportPoint(world);
  const SDL_Rect r = PixelRect();
  return {v.x * static_cast<float>(r.w), v.y * static_cast<float>(r.h), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  const SDL_Rect r = PixelRect();
  return ViewportToWorldPoint({s.x / static_cast<float>(r.w), s.y / static_cast<float>(r.h), s.z});
}

Ray Camera::ViewportPointToRay(Vector2 v) const {
  // Two points of the same viewport position, one on each clip plane, define the ray for both
  // projections: parallel to the view when orthographic, spreading out in perspective. The planes
  // must differ, or there is no direction to normalize.
  const Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  const Vector3 farPoint = ViewportToWorldPoint({v.x, v.y, farClipPlane});
  return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector2 s) const {
  const SDL_Rect r = PixelRect();
  return ViewportPointToRay({s.x / static_cast<float>(r.w), s.y / static_cast<float>(r.h)});
}

SDL_FPoint Camera::ScreenToOutputPixel(Vector2 s) const {
  const SDL_Rect r = PixelRect();
  // Screen y grows upward and output y downward, so y is taken from the canvas's bottom edge: with
  // r.y = 20 and r.h = 960, screen y 0 becomes 980 and 960 becomes 20.
  return {static_cast<float>(r.x) + s.x, static_cast<float>(r.y + r.h) - s.y};
}

Vector2 Camera::OutputPixelToScreen(SDL_FPoint o) const {
  const SDL_Rect r = PixelRect();
  return {o.x - static_cast<float>(r.x), static_cast<float>(r.y + r.h) - o.y};
}

void Camera::CalculateFrustumCorners(ViewportRect vp, float z, std::array<Vector3, 4>& corners) const {
  const float aspect = Aspect();
  // In perspective the half height grows with z, for example 10 at distance 10 with 90 degrees; in
  // orthographic view z only sets the depth of the corners.
  const float halfH = orthographic ? orthographicSize : z * std::tan(fieldOfView * kDegreesToRadians * 0.5f);
  const float halfW = halfH * aspect;
  auto corner = [&](float vx, float vy) { return Vector3{(vx * 2 - 1) * halfW, (vy * 2 - 1) * halfH, z}; };
  corners[0] = corner(vp.x, vp.y);
  corners[1] = corner(vp.x, vp.y + vp.height);
  corners[2] = corner(vp.x + vp.width, vp.y + vp.height);
  corners[3] = corner(vp.x + vp.width, vp.y);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  const Basis b = WorldBasis();
  Matrix4x4 m = Matrix4x4::Identity();
  const Vector3 axes[3] = {b.right, b.up, b.forward};
  // Row r holds camera axis r, so a world offset becomes its components along the camera's axes.
  for (size_t row = 0; row < 3; ++row) {
    m.m[0][row] = axes[row].x;
    m.m[1][row] = axes[row].y;
    m.m[2][row] = axes[row].z;
    // Subtracts the camera's own position along the axis, so the matrix gives the same result as
    // WorldToCameraPoint, which subtracts before projecting.
    m.m[3][row] = -axes[row].Dot(b.position);
  }
  return m;
}

Matrix4x4 Camera::ProjectionMatrix() const {
  // Clip-space conventions look down -z; flip the camera's +z view into it.
  const float aspect = Aspect();
  Matrix4x4 p;
  if (orthographic) {
    p = Matrix4x4::Identity();
    p.m[0][0] = 1.0f / (orthographicSize * aspect);
    p.m[1][1] = 1.0f / orthographicSize;
    // Maps the near plane to -1 and the far plane to 1. With planes at 1 and 11 the terms are -0.2
    // and -1.2: the flipped depth -1 gives 0.2 - 1.2 = -1, and -11 gives 2.2 - 1.2 = 1.
    p.m[2][2] = -2.0f / (farClipPlane - nearClipPlane);
    p.m[3][2] = -(farClipPlane + nearClipPlane) / (farClipPlane - nearClipPlane);
  } else {
    p = Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
  }
  return p * Matrix4x4::Scale({1, 1, -1});
}

void Camera::Render() {
  // The device this camera's pass belongs to (the current one when drawn by hand).
  RenderDevice* device = _passId ? RenderDevice::FromSerial(_passDevice) : RenderDevice::Current();
  if (!device) return;
  SDL_Renderer* renderer = device->Renderer();
  const SDL_Rect canvas = device->CanvasViewport();

  const Basis b = WorldBasis();
  WorldDrawer::View view;
  view.position = b.position;
  view.right = b.right;
  view.up = b.up;
  view.forward = b.forward;
  view.orthographic = orthographic;
  view.focal = 1.0f / std::tan(fieldOfView * kDegreesToRadians * 0.5f);
  view.orthoHalfHeight = orthographicSize;
  view.nearPlane = nearClipPlane;
  view.farPlane = farClipPlane;
  view.canvas = canvas;
  _drawer.Begin(renderer, view, device->SoftwareTarget());
  if (clearFlags == ClearFlags::SolidColor) _drawer.Clear(backgroundColor);

  std::array<Vector3, 4> corners;
  // Masks go to the drawer before any renderer draws, and they obey the same layer mask as the
  // renderers.
  for (SpriteMask* mask : SpriteMask::Registered()) {
    if (!InLayerMask(cullingMask, mask->gameObject().layer)) continue;
    mask->WorldCorners(corners);
    _drawer.AddMask(corners);
  }

  _items.clear();
  for (Renderer* r : Renderer::Registered()) {
    if (!InLayerMask(cullingMask, r->gameObject().layer)) continue;
    // Depth is the distance along the view direction, not the straight-line distance, so objects
    // on a plane facing the camera tie wherever they stand on it.
    const Vector3 d = r->SortingPosition() - b.position;
    _items.push_back({r->sortingOrder, d.Dot(b.forward), r->Sequence(), r});
  }
  // A total order (the sequence breaks every tie) gives the same picture each frame without a stable
  // sort's buffer.
  std::sort(_items.begin(), _items.end(), [](const Item& x, const Item& y) {
    if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
    // Farther items come first within a sorting order, so nearer ones cover them. Items with
    // (order, depth) of (0, 5), (0, 10) and (1, 20) draw as (0, 10), (0, 5), (1, 20): the order
    // outranks the depth.
    if (x.depth != y.depth) return x.depth > y.depth;
    return x.sequence < y.sequence;
  });
  for (const Item& item : _items) item.renderer->Draw(_drawer);
  _drawer.End();
}

}  // namespace Platform
