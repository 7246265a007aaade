#include "platform/render/geometry_batch.h"

namespace Platform {
namespace {

// SDL's software renderer draws a quad given as top-left, top-right, bottom-right, bottom-left with the
// fan 0-1-2, 0-2-3 as a scaled blit, about three times faster than as two triangles. Rotating (and, if
// needed, reversing) the corners into that order changes nothing on screen.
void OrderQuadForBlit(const SDL_Vertex* in, SDL_Vertex* out) {
  int first = 0;
  for (int i = 1; i < 4; ++i)
    if (in[i].position.x + in[i].position.y < in[first].position.x + in[first].position.y) first = i;
  const auto at = [&](int k) { return in[(first + k) & 3]; };
  // Screen y grows downwards: the next corner should lie to the right of the first, not below it.
  const SDL_Vertex next = at(1), previous = at(3);
  const bool reversed = (next.position.x - at(0).position.x) < (previous.position.x - at(0).position.x);
  for (int k = 0; k < 4; ++k) out[k] = reversed ? at((4 - k) & 3) : at(k);
}

}  // namespace

void GeometryBatch::Reserve(size_t quads) {
  _vertices.reserve(quads * 4);
  _indices.reserve(quads * 6);
}

void GeometryBatch::Begin(SDL_Renderer* renderer) {
  _renderer = renderer;
  _texture = nullptr;
  _vertices.clear();
  _indices.clear();
  _drawCalls = 0;
}

void GeometryBatch::AddQuad(SDL_Texture* texture, const SDL_FPoint (&positions)[4], const SDL_FPoint (&uvs)[4],
                            SDL_Color color) {
  const SDL_Color colors[4] = {color, color, color, color};
  AddQuad(texture, positions, uvs, colors);
}

void GeometryBatch::AddQuad(SDL_Texture* texture, const SDL_FPoint (&positions)[4], const SDL_FPoint (&uvs)[4],
                            const SDL_Color (&colors)[4]) {
  if (texture != _texture) {
    Flush();
    _texture = texture;
  }
  SDL_Vertex corners[4];
  for (size_t k = 0; k < 4; ++k) corners[k] = SDL_Vertex{positions[k], colors[k], uvs[k]};
  AddPolygon(texture, corners, 4);
}

void GeometryBatch::AddPolygon(SDL_Texture* texture, const SDL_Vertex* vertices, int count) {
  if (count < 3) return;
  if (texture != _texture) {
    Flush();
    _texture = texture;
  }
  const int base = static_cast<int>(_vertices.size());
  if (count == 4) {
    SDL_Vertex ordered[4];
    OrderQuadForBlit(vertices, ordered);
    _vertices.insert(_vertices.end(), ordered, ordered + 4);
  } else {
    _vertices.insert(_vertices.end(), vertices, vertices + count);
  }
  for (int i = 1; i + 1 < count; ++i) {
    _indices.push_back(base);
    _indices.push_back(base + i);
    _indices.push_back(base + i + 1);
  }
}

void GeometryBatch::AddRect(SDL_Texture* texture, SDL_FRect r, SDL_Color color) {
  const SDL_FPoint positions[4] = {{r.x, r.y + r.h}, {r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}};
  static constexpr SDL_FPoint kUVs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  AddQuad(texture, positions, kUVs, color);
}

void GeometryBatch::Flush() {
  if (_indices.empty() || !_renderer) {
    _vertices.clear();
    _indices.clear();
    return;
  }
  SDL_RenderGeometry(_renderer, _texture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                     static_cast<int>(_indices.size()));
  ++_drawCalls;
  _vertices.clear();
  _indices.clear();
}

}  // namespace Platform
