#pragma once
// Where drawing code sends its screen polygons: batched to SDL_RenderGeometry, or, when the renderer
// draws in software into a surface we can reach, filled into that surface at once by the
// SoftwareRasterizer (after the renderer's queued commands, so the order on screen is kept), with a
// StablePrefixCache so a pass that starts as the last one did copies that part back instead.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/render/geometry_batch.h"
#include "platform/render/software_rasterizer.h"
#include "platform/render/stable_prefix_cache.h"

namespace Platform {

class Texture;

class PolygonOutput {
 public:
  using Vertex = SoftwareRasterizer::Vertex;
  static constexpr int kMaxVertices = SoftwareRasterizer::kMaxVertices;

  PolygonOutput() = default;
  explicit PolygonOutput(size_t reserveQuads) { _batch.Reserve(reserveQuads); }

  // Starts drawing with `renderer`; with a `softwareTarget` (RenderDevice::SoftwareTarget) polygons are
  // filled into it, cut to `clip`.
  void Begin(SDL_Renderer* renderer, SDL_Surface* softwareTarget, const SDL_Rect& clip);
  // Sets the renderer's clip rectangle and the fill's, after sending what is pending.
  void SetClip(const SDL_Rect& clip);
  // A convex polygon (3 to kMaxVertices vertices) in output pixels, textured (null: flat colour) and
  // tinted by `color`.
  void AddPolygon(Texture* texture, const Vertex* vertices, int count, SDL_Color color);
  // Sets a rectangle of output pixels to an opaque colour (a clear), clipped.
  void FillRect(const SDL_Rect& rect, SDL_Color color);
  // Sends what is pending; ends the fill.
  void End();

  bool FillsInSoftware() const { return _raster.Active(); }
  // SDL_RenderGeometry calls since Begin (0 when filling in software).
  int DrawCalls() const { return _batch.DrawCalls(); }
  // Pixels filled in software since Begin.
  std::uint64_t PixelsFilled() const { return _raster.PixelsFilled(); }
  const StablePrefixCache& Cache() const { return _cache; }

 private:
  SDL_Renderer* _renderer = nullptr;
  GeometryBatch _batch;
  SoftwareRasterizer _raster;
  StablePrefixCache _cache;
  StablePrefixCache::Draw _draw;
  std::array<SDL_Vertex, kMaxVertices> _scratch{};
};

}  // namespace Platform
