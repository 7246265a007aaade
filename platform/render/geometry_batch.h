#pragma once
// Collects textured, coloured triangles and sends them to SDL_RenderGeometry in as few calls as the
// texture changes allow. Buffers are kept between frames, so a steady frame allocates nothing.
#include <SDL.h>

#include <vector>

namespace Platform {

class GeometryBatch {
 public:
  GeometryBatch() { Reserve(256); }
  // Makes room for this many quads without growing later.
  void Reserve(size_t quads);
  // Starts collecting for a renderer; the previous contents are dropped.
  void Begin(SDL_Renderer* renderer);
  // Adds a quad with corners in output pixels, in order around the quad (bottom-left, top-left,
  // top-right, bottom-right for a sprite), with their texture coordinates and one colour. A null texture
  // draws flat colour. A texture other than the current one flushes first.
  void AddQuad(SDL_Texture* texture, const SDL_FPoint (&positions)[4], const SDL_FPoint (&uvs)[4], SDL_Color color);
  // Same with a colour per corner.
  void AddQuad(SDL_Texture* texture, const SDL_FPoint (&positions)[4], const SDL_FPoint (&uvs)[4],
               const SDL_Color (&colors)[4]);
  // A convex polygon of `count` vertices (3 or more), drawn as a triangle fan.
  void AddPolygon(SDL_Texture* texture, const SDL_Vertex* vertices, int count);
  // An axis-aligned rectangle in output pixels with the whole texture (or flat colour).
  void AddRect(SDL_Texture* texture, SDL_FRect rect, SDL_Color color);
  // Draws what was collected; call before changing clip or blend state, and at the end.
  void Flush();
  // SDL_RenderGeometry calls made since Begin (for tests and benchmarks).
  int DrawCalls() const { return _drawCalls; }
  size_t PendingVertices() const { return _vertices.size(); }

 private:
  SDL_Renderer* _renderer = nullptr;
  SDL_Texture* _texture = nullptr;
  std::vector<SDL_Vertex> _vertices;
  std::vector<int> _indices;
  int _drawCalls = 0;
};

}  // namespace Platform
