#pragma once
// The root of an interface tree: lays its children out in the 1080x1920 portrait reference canvas,
// which is scaled to the render device's letterboxed viewport when drawn. Enabled root canvases are
// drawn over the world in ascending sorting order and raycast top-most first.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace Platform {

class Graphic;

class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;

  // Higher orders draw later, over lower ones, and are raycast first.
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order);
  // The camera the canvas belongs to (a scene reference kept for the game; the canvas always draws in
  // screen space over every camera).
  Camera* WorldCamera() const { return _worldCamera; }
  void SetWorldCamera(Camera* camera) { _worldCamera = camera; }

  RectTransform& rectTransform() const { return *_rect; }

  // Enabled root canvases, in drawing order (lowest sorting order first; equal orders by enabling order).
  static const std::vector<Canvas*>& ActiveCanvases();
  // The top-most graphic that catches a raycast at a canvas point, over every canvas; nullptr when none.
  static Graphic* RaycastAll(Vector2 canvasPoint);
  // The top-most raycast target of this canvas at a canvas point.
  Graphic* Raycast(Vector2 canvasPoint) const;

  // Output pixels per canvas unit for a viewport, and the mapping of canvas points into it (y down).
  static float PixelScale(const SDL_Rect& viewport) { return static_cast<float>(viewport.w) / kReferenceWidth; }
  static SDL_FPoint ToPixels(const SDL_Rect& viewport, Vector2 canvasPoint);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void Sort();
  int _sortingOrder = 0;
  std::uint64_t _enableSequence = 0;
  bool _registered = false;
  Camera* _worldCamera = nullptr;
  RectTransform* _rect = nullptr;
};

}  // namespace Platform
