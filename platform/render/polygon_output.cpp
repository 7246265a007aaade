/*
 * Sends polygons and opaque rectangles down one of two paths. Begin picks the path: if the
 * rasterizer takes the software target, calls fill the reused _draw record and submit it to the
 * cache; otherwise polygons become SDL vertices in the batch and rectangles go straight to the
 * renderer. Drawing calls belong between Begin and End, and test _raster.Active() to find the
 * path.
 */
#include "platform/render/polygon_output.h"

#include <algorithm>

#include "platform/render/texture.h"

namespace Platform {

void PolygonOutput::Begin(SDL_Renderer* renderer, SDL_Surface* softwareTarget, const SDL_Rect& clip) {
  _renderer = renderer;
  _batch.Begin(renderer);
  _raster.End();
  _raster.ResetCount();
  if (softwareTarget && SoftwareRasterizer::Supports(softwareTarget)) {
    // What the renderer has queued (the clear, earlier passes) must be in the surface before we draw over it.
    SDL_RenderFlush(renderer);
    if (_raster.Begin(softwareTarget, clip)) _cache.Begin(_raster, softwareTarget, clip);
  }
}

void PolygonOutput::SetClip(const SDL_Rect& clip) {
  _batch.Flush();
  if (_renderer) SDL_RenderSetClipRect(_renderer, &clip);
  if (_raster.Active()) {
    _cache.Stop();
    _raster.SetClip(clip);
  }
}

void PolygonOutput::AddPolygon(Texture* texture, const Vertex* vertices, int count, SDL_Color color) {
  // Larger polygons are dropped whole, because _scratch has kMaxVertices slots.
  if (count < 3 || count > kMaxVertices) return;
  Texture* used = texture ? texture : Texture::White().get();
  if (_raster.Active()) {
    _draw.image = &used->ForSoftware();
    _draw.color = color;
    _draw.count = count;
    std::copy(vertices, vertices + count, _draw.vertices);
    _cache.Submit(_draw);
    return;
  }
  SDL_Texture* handle = used->Handle();
  if (!handle) return;
  for (int i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    _scratch[static_cast<size_t>(i)] = SDL_Vertex{{v.x, v.y}, color, {v.u, v.v}};
  }
  _batch.AddPolygon(handle, _scratch.data(), count);
}

void PolygonOutput::FillRect(const SDL_Rect& rect, SDL_Color color) {
  color.a = 255;
  if (_raster.Active()) {
    _draw.image = nullptr;
    _draw.rect = rect;
    _draw.color = color;
    _draw.count = 0;
    _cache.Submit(_draw);
    return;
  }
  // Polygons collected earlier must be drawn before the rectangle, or they would appear on top of
  // it.
  _batch.Flush();
  if (!_renderer) return;
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, 255);
  SDL_RenderFillRect(_renderer, &rect);
  // Blending goes back to the mode RenderDevice::Create sets, so later untextured drawing still
  // honours alpha.
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void PolygonOutput::End() {
  _batch.Flush();
  if (_raster.Active()) _cache.End();
  _raster.End();
}

}  // namespace Platform
