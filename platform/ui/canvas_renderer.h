#pragma once
// Draws every enabled root canvas as one interface pass of the render device, after the world cameras:
// each graphic's cached quads are mapped to output pixels and batched by texture; masks clip.
#include <SDL.h>

#include <cstdint>

namespace Platform {

class Canvas;
class RectTransform;
class GeometryBatch;

class CanvasRenderer {
 public:
  // Registers the interface pass with the current render device, once per device; does nothing without one.
  static void EnsurePass();
  // Draws the canvases now into the current device (the pass body; tests and tools may call it).
  static void DrawAll();
  // Quads and draw calls of the last DrawAll (benchmarks report them).
  static std::uint64_t LastQuadCount();
  static int LastDrawCalls();
  // Pixels the last frame filled in software (0 on a GPU renderer).
  static std::uint64_t LastPixelsFilled();
};

}  // namespace Platform
