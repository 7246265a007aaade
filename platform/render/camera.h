#pragma once
// A camera that draws the world (sprite renderers, particle systems) into the canvas with a perspective
// or orthographic projection. It looks along its transform's +z axis with +y up, and draws as one pass
// of the current render device, at the device's world pass order plus its depth.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/world_drawer.h"

namespace Platform {

class Renderer;

// A ray from an origin along a unit direction.
struct Ray {
  Vector3 origin;
  Vector3 direction;
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A rectangle in viewport units: (0, 0) is the bottom-left of the canvas, (1, 1) the top-right.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
 public:
  // What the camera does to the canvas before drawing.
  enum class ClearFlags { SolidColor, Nothing };
  // Canvas size assumed when no render device exists (math still works in tests and headless tools).
  static constexpr int kDefaultPixelWidth = 540;
  static constexpr int kDefaultPixelHeight = 960;

  float fieldOfView = 60.0f;       // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;   // half the view height in world units, when orthographic
  Color backgroundColor = Color::Black();
  ClearFlags clearFlags = ClearFlags::SolidColor;
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set: objects of layer n are drawn
  bool isMain = false;             // preferred by Main()

  ~Camera() override;

  // The camera marked isMain (else the first) among the enabled cameras of active objects, or nullptr.
  static Camera* Main();
  // Enabled cameras of active objects, in the order they were enabled.
  static const std::vector<Camera*>& AllCameras();

  // Order among cameras: higher depth draws later (over lower ones).
  int Depth() const { return _depth; }
  void SetDepth(int depth);

  // The canvas rectangle in output pixels (the device's letterboxed viewport, or the default size).
  SDL_Rect PixelRect() const;
  int PixelWidth() const { return PixelRect().w; }
  int PixelHeight() const { return PixelRect().h; }
  // Width over height of the canvas.
  float Aspect() const;

  // Camera space: x right, y up, z forward (distance in front of the camera), in world units.
  Vector3 WorldToCameraPoint(Vector3 world) const;
  Vector3 CameraToWorldPoint(Vector3 local) const;
  // A camera-space direction turned into the world (no translation, no scale).
  Vector3 CameraToWorldVector(Vector3 local) const;
  // Screen space: canvas pixels from the bottom-left corner; z is the camera-space depth.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // Viewport space: 0..1 across the canvas from the bottom-left corner; z is the camera-space depth.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  // The ray through a screen point, starting on the near plane.
  Ray ScreenPointToRay(Vector2 screen) const;
  Ray ViewportPointToRay(Vector2 viewport) const;
  // Screen point to output pixels (y down, letterbox offset added) and back.
  SDL_FPoint ScreenToOutputPixel(Vector2 screen) const;
  Vector2 OutputPixelToScreen(SDL_FPoint output) const;

  // The corners of the view at distance z in camera space, for a viewport rectangle, in the order
  // bottom-left, top-left, top-right, bottom-right.
  void CalculateFrustumCorners(ViewportRect viewport, float z, std::array<Vector3, 4>& corners) const;

  // World axes of the camera (unit vectors) and its world position.
  Vector3 Right() const;
  Vector3 Up() const;
  Vector3 Forward() const;
  Vector3 Position() const;
  // World to camera space as a matrix (looking along +z), and the projection to clip space; together
  // they map to the same screen points as WorldToScreenPoint.
  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 ProjectionMatrix() const;

  // Draws the world into the canvas now (the device pass calls this).
  void Render();
  // Draw calls and quads of the last Render, for tests and benchmarks.
  int LastDrawCalls() const { return _drawer.DrawCalls(); }
  int LastQuads() const { return _drawer.Quads(); }
  // Pixels the software path filled in the last frame (0 on a GPU renderer).
  std::uint64_t LastPixelsFilled() const { return _drawer.PixelsFilled(); }
  // The drawer's polygon output (its software cache's counters).
  const PolygonOutput& Output() const { return _drawer.Output(); }

 protected:
  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Basis {
    Vector3 position, right, up, forward;
  };
  struct Item {
    int sortingOrder;
    float depth;
    std::uint64_t sequence;
    Renderer* renderer;
  };
  Basis WorldBasis() const;
  void Register();
  void Unregister();
  void AddPass();
  void RemovePass();

  int _depth = 0;
  bool _registered = false;
  int _passId = 0;
  std::uint64_t _passDevice = 0;
  std::vector<Item> _items;
  WorldDrawer _drawer;
};

}  // namespace Platform
