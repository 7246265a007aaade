#include "platform/render/geometry_batch.h"

namespace Platform {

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
  const int base = static_cast<int>(_vertices.size());
  for (int i = 0; i < 4; ++i) {
    const auto k = static_cast<size_t>(i);
    _vertices.push_back(SDL_Vertex{positions[k], colors[k], uvs[k]});
  }
  for (int i : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + i);
}

void GeometryBatch::AddPolygon(SDL_Texture* texture, const SDL_Vertex* vertices, int count) {
  if (count < 3) return;
  if (texture != _texture) {
    Flush();
    _texture = texture;
  }
  const int base = static_cast<int>(_vertices.size());
  _vertices.insert(_vertices.end(), vertices, vertices + count);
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
