/*
 * Turns world quads into screen polygons and passes them to _output. DrawQuad moves the corners
 * into camera space and splits deep quads into strips; DrawCell clips and projects each cell and
 * applies the mask mode; Emit cuts the result to the canvas and sends it. Begin sets the
 * projection and empties the mask list, so masks have to be added after it and before the quads
 * they affect. Masks are stored as screen polygons of one winding, which lets the clipping tell
 * inside from outside by the sign of a cross product.
 */
#include "platform/render/world_drawer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/render_device.h"
#include "platform/render/texture.h"

namespace Platform {
namespace {

// Quads whose far edge is this many times deeper than the near edge get one more strip per unit.
constexpr float kStripsPerDepthRatio = 2.0f;
constexpr int kMaxStrips = 16;
constexpr size_t kMaxMasks = 64;

// With a as an edge and b as a point's offset from its start, the sign tells the point's side: (2,
// 0) and (1, 1) give 2, the inner side of a mask edge.
float Cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// Shoelace sum whose sign gives the winding: (0,0), (2,0), (2,2), (0,2) gives 4, the reverse order
// -4.
template <typename P> float SignedArea(const P& p) {
  float area = 0;
  for (int i = 0; i < p.n; ++i) {
    const auto& a = p.v[static_cast<size_t>(i)];
    const auto& b = p.v[static_cast<size_t>((i + 1) % p.n)];
    area += Cross(a.x, a.y, b.x, b.y);
  }
  return area * 0.5f;
}

// Cuts a screen polygon to the part on one side of an axis-aligned line (x or y at `edge`, keeping what is
// above it when `keepAbove`), with texture coordinates interpolated along the edges, as SDL interpolates them.
template <typename P> void ClipToLine(const P& in, P& out, bool alongX, float edge, bool keepAbove, int maxVertices) {
  out.n = 0;
  for (int i = 0; i < in.n; ++i) {
    const auto& u = in.v[static_cast<size_t>(i)];
    const auto& w = in.v[static_cast<size_t>((i + 1) % in.n)];
    const float du = (alongX ? u.x : u.y) - edge, dw = (alongX ? w.x : w.y) - edge;
    const bool uIn = keepAbove ? du >= 0 : du <= 0, wIn = keepAbove ? dw >= 0 : dw <= 0;
    if (uIn && out.n < maxVertices) out.v[static_cast<size_t>(out.n++)] = u;
    if (uIn != wIn && out.n < maxVertices) {
      // The ends lie on different sides, so the divisor is not zero. From x -20 to 60 with the
      // edge at 0, t is -20 / -80 = 0.25.
      const float t = du / (du - dw);
      out.v[static_cast<size_t>(out.n++)] = {Lerp(u.x, w.x, t), Lerp(u.y, w.y, t), Lerp(u.u, w.u, t), Lerp(u.v, w.v, t)};
    }
  }
}

}  // namespace

WorldDrawer::WorldDrawer() { _masks.reserve(16); }

void WorldDrawer::Begin(SDL_Renderer* renderer, const View& view, SDL_Surface* softwareTarget) {
  _view = view;
  _centerX = static_cast<float>(view.canvas.x) + static_cast<float>(view.canvas.w) * 0.5f;
  _centerY = static_cast<float>(view.canvas.y) + static_cast<float>(view.canvas.h) * 0.5f;
  // Half the canvas height sets the scale: 720 high with orthoHalfHeight 5 gives 72 pixels per
  // unit. In perspective, focal 2 gives 720, which Project divides by depth, so 72 at depth 10.
  const float halfHeight = static_cast<float>(view.canvas.h) * 0.5f;
  // Pixels are square, so one scale serves both axes.
  _scale = view.orthographic ? halfHeight / std::max(view.orthoHalfHeight, 1e-6f) : halfHeight * view.focal;
  _output.Begin(renderer, softwareTarget, view.canvas);
  _masks.clear();
  _quads = 0;
}

void WorldDrawer::Clear(Color color) { _output.FillRect(_view.canvas, ToSDLColor(color)); }

Vector3 WorldDrawer::ToCamera(Vector3 world) const {
  Vector3 d = world - _view.position;
  return {d.Dot(_view.right), d.Dot(_view.up), d.Dot(_view.forward)};
}

WorldDrawer::ScreenVertex WorldDrawer::Project(const SpaceVertex& s) const {
  // In perspective a vertex has to be held to the near plane first, as a depth close to zero would
  // throw it far off.
  const float k = _view.orthographic ? _scale : _scale / s.c.z;
  return {_centerX + s.c.x * k, _centerY - s.c.y * k, s.u, s.v};
}

bool WorldDrawer::ClipAndProject(const SpaceVertex* in, int count, Polygon& out) const {
  // Sutherland-Hodgman against the near plane, then the far plane, in camera space.
  SpaceVertex a[kMaxVertices], b[kMaxVertices];
  // Each plane can add one vertex to a convex polygon, so two places stay free in the fixed
  // arrays.
  int n = std::min(count, kMaxVertices - 2);
  std::copy(in, in + n, a);
  // The sign picks the kept side: 1 keeps depths from the plane on, -1 those up to it. Texture
  // coordinates are mixed in camera space, before the division by depth, so this cut stays true to
  // perspective.
  auto clip = [](const SpaceVertex* src, int sn, SpaceVertex* dst, float plane, float sign) {
    int dn = 0;
    for (int i = 0; i < sn; ++i) {
      const SpaceVertex& p = src[i];
      const SpaceVertex& q = src[(i + 1) % sn];
      const float dp = (p.c.z - plane) * sign, dq = (q.c.z - plane) * sign;
      if (dp >= 0) dst[dn++] = p;
      if ((dp >= 0) != (dq >= 0)) {
        // From depth 1 to 5 with the plane at 2: dp is -1, dq is 3 and t is 0.25, which lands on
        // depth 2.
        const float t = dp / (dp - dq);
        dst[dn++] = {p.c + (q.c - p.c) * t, Lerp(p.u, q.u, t), Lerp(p.v, q.v, t)};
      }
    }
    return dn;
  };
  n = clip(a, n, b, _view.nearPlane, 1.0f);
  if (n < 3) return false;
  n = clip(b, n, a, _view.farPlane, -1.0f);
  if (n < 3) return false;
  out.n = n;
  for (int i = 0; i < n; ++i) out.v[static_cast<size_t>(i)] = Project(a[i]);
  return true;
}

void WorldDrawer::AddMask(const std::array<Vector3, 4>& corners) {
  // Masks past the limit are ignored without a report.
  if (_masks.size() >= kMaxMasks) return;
  SpaceVertex s[4];
  for (size_t i = 0; i < 4; ++i) s[i] = {ToCamera(corners[i]), 0, 0};
  Mask mask;
  if (!ClipAndProject(s, 4, mask.shape)) return;
  float area = SignedArea(mask.shape);
  if (std::fabs(area) < 1e-3f) return;  // seen edge-on: covers nothing
  // Gives all masks the same winding, as the side tests read a positive cross product as inside; a
  // mask seen from behind arrives reversed.
  if (area < 0) std::reverse(mask.shape.v.begin(), mask.shape.v.begin() + mask.shape.n);
  mask.bounds = BoundsOf(mask.shape);
  _masks.push_back(mask);
}

WorldDrawer::Bounds WorldDrawer::BoundsOf(const Polygon& p) {
  Bounds b{1e30f, 1e30f, -1e30f, -1e30f};
  for (int i = 0; i < p.n; ++i) {
    const auto& v = p.v[static_cast<size_t>(i)];
    b.minX = std::min(b.minX, v.x);
    b.maxX = std::max(b.maxX, v.x);
    b.minY = std::min(b.minY, v.y);
    b.maxY = std::max(b.maxY, v.y);
  }
  return b;
}

void WorldDrawer::DrawQuad(Texture* texture, const std::array<Vector3, 4>& corners,
                           const std::array<SDL_FPoint, 4>& uvs, Color color, SpriteMaskInteraction mask) {
  if (color.a <= 0) return;
  if (mask == SpriteMaskInteraction::VisibleInsideMask && _masks.empty()) return;
  // With no masks everything is outside, so the plain route gives the same picture.
  if (mask == SpriteMaskInteraction::VisibleOutsideMask && _masks.empty()) mask = SpriteMaskInteraction::None;
  // When the output does not fill in software, this also uploads the texture on first use, and a
  // quad without a handle is dropped. A null texture stands for White.
  if (!_output.FillsInSoftware() && !(texture ? texture : Texture::White().get())->Handle()) return;
  const SDL_Color tint = ToSDLColor(color);

  SpaceVertex c[4];
  float minZ = 1e30f, maxZ = -1e30f;
  for (size_t i = 0; i < 4; ++i) {
    c[i] = {ToCamera(corners[i]), uvs[i].x, uvs[i].y};
    minZ = std::min(minZ, c[i].c.z);
    maxZ = std::max(maxZ, c[i].c.z);
  }
  if (maxZ < _view.nearPlane || minZ > _view.farPlane) return;
  const bool allInRange = minZ >= _view.nearPlane && maxZ <= _view.farPlane;

  int stripsS = 1, stripsT = 1;
  if (!_view.orthographic) {
    // A corner behind the camera would make the divisor negative; the near plane is the closest
    // depth that gets drawn.
    const float nearest = std::max(minZ, _view.nearPlane);
    const float ds = std::max(std::fabs(c[3].c.z - c[0].c.z), std::fabs(c[2].c.z - c[1].c.z));
    const float dt = std::max(std::fabs(c[1].c.z - c[0].c.z), std::fabs(c[2].c.z - c[3].c.z));
    // Texture coordinates run linearly on screen, which bends a picture that recedes; strips limit
    // the error. Depths 2 to 10 give 8 / 2 * 2 = 8 strips, and a quad facing the camera gives 1.
    stripsS = std::clamp(static_cast<int>(std::ceil(ds / nearest * kStripsPerDepthRatio)), 1, kMaxStrips);
    stripsT = std::clamp(static_cast<int>(std::ceil(dt / nearest * kStripsPerDepthRatio)), 1, kMaxStrips);
  }
  // Cleared for each quad so Emit counts it once, however many cells and pieces it becomes.
  _counted = false;
  if (stripsS == 1 && stripsT == 1) {
    const SpaceVertex cell[4] = {c[0], c[1], c[2], c[3]};
    DrawCell(texture, cell, allInRange, tint, mask);
    return;
  }
  // Bilinear over the quad: s runs bottom-left to bottom-right, t bottom-left to top-left.
  auto at = [&](float s, float t) {
    auto mix = [&](const SpaceVertex& p, const SpaceVertex& q, float k) {
      return SpaceVertex{p.c + (q.c - p.c) * k, Lerp(p.u, q.u, k), Lerp(p.v, q.v, k)};
    };
    SpaceVertex bottom = mix(c[0], c[3], s), top = mix(c[1], c[2], s);
    return mix(bottom, top, t);
  };
  for (int j = 0; j < stripsT; ++j) {
    const float t0 = static_cast<float>(j) / static_cast<float>(stripsT);
    const float t1 = static_cast<float>(j + 1) / static_cast<float>(stripsT);
    for (int i = 0; i < stripsS; ++i) {
      const float s0 = static_cast<float>(i) / static_cast<float>(stripsS);
      const float s1 = static_cast<float>(i + 1) / static_cast<float>(stripsS);
      // Same corner order as the quad. Neighbours compute a shared edge from the same s or t, so
      // no gap opens between them.
      const SpaceVertex cell[4] = {at(s0, t0), at(s0, t1), at(s1, t1), at(s1, t0)};
      bool inRange = allInRange;
      if (!inRange) {
        inRange = true;
        for (const auto& v : cell) inRange = inRange && v.c.z >= _view.nearPlane && v.c.z <= _view.farPlane;
      }
      DrawCell(texture, cell, inRange, tint, mask);
    }
  }
}

void WorldDrawer::DrawCell(Texture* texture, const SpaceVertex (&cell)[4], bool allInRange, SDL_Color color,
                           SpriteMaskInteraction mask) {
  Polygon p;
  if (allInRange) {
    p.n = 4;
    for (size_t i = 0; i < 4; ++i) p.v[i] = Project(cell[i]);
  } else if (!ClipAndProject(cell, 4, p)) {
    return;
  }
  // Off-canvas cells cost nothing further.
  const auto [minX, minY, maxX, maxY] = BoundsOf(p);
  const SDL_Rect& canvas = _view.canvas;
  if (maxX < static_cast<float>(canvas.x) || minX > static_cast<float>(canvas.x + canvas.w) ||
      maxY < static_cast<float>(canvas.y) || minY > static_cast<float>(canvas.y + canvas.h))
    return;

  switch (mask) {
    case SpriteMaskInteraction::None:
      Emit(texture, p, color);
      break;
    case SpriteMaskInteraction::VisibleOutsideMask:
      SubtractMasks(texture, p, 0, _masks.size(), color);
      break;
    case SpriteMaskInteraction::VisibleInsideMask: {
      // Inside the union of the masks: each mask's part, less the masks before it, so overlaps draw once.
      if (SignedArea(p) < 0) std::reverse(p.v.begin(), p.v.begin() + p.n);
      // With masks A and B, the part in A is drawn whole and the part in B without A; drawing the
      // overlap twice would blend a translucent sprite twice.
      for (size_t m = 0; m < _masks.size(); ++m) {
        const Mask& k = _masks[m];
        if (maxX < k.bounds.minX || minX > k.bounds.maxX || maxY < k.bounds.minY || minY > k.bounds.maxY) continue;
        Polygon piece = p, next;
        for (int e = 0; e < k.shape.n && piece.n >= 3; ++e) {
          const auto& a = k.shape.v[static_cast<size_t>(e)];
          const auto& b = k.shape.v[static_cast<size_t>((e + 1) % k.shape.n)];
          next.n = 0;
          // A turn can append two vertices, a kept one and a crossing, so the loop runs only while
          // two places are free.
          for (int i = 0; i < piece.n && next.n < kMaxVertices - 1; ++i) {
            const auto& u = piece.v[static_cast<size_t>(i)];
            const auto& w = piece.v[static_cast<size_t>((i + 1) % piece.n)];
            const float du = Cross(b.x - a.x, b.y - a.y, u.x - a.x, u.y - a.y);
            const float dw = Cross(b.x - a.x, b.y - a.y, w.x - a.x, w.y - a.y);
            if (du >= 0) next.v[static_cast<size_t>(next.n++)] = u;
            if ((du >= 0) != (dw >= 0)) {
              const float t = du / (du - dw);
              next.v[static_cast<size_t>(next.n++)] = {Lerp(u.x, w.x, t), Lerp(u.y, w.y, t), Lerp(u.u, w.u, t),
                                                       Lerp(u.v, w.v, t)};
            }
          }
          piece = next;
        }
        if (piece.n >= 3) SubtractMasks(texture, piece, 0, m, color);
      }
      break;
    }
  }
}

// Draws what is left of p outside the masks from first up to, but not including, end. Each call
// deals with one mask and passes the visible pieces on to the next, so a piece reaches Emit once
// all of them have been tried, and the recursion goes no deeper than the number of masks.
void WorldDrawer::SubtractMasks(Texture* texture, const Polygon& p, size_t first, size_t end, SDL_Color color) {
  if (p.n < 3) return;
  if (first >= end) {
    Emit(texture, p, color);
    return;
  }
  const Mask& k = _masks[first];
  const Bounds box = BoundsOf(p);
  // Skipping a mask that cannot touch the polygon keeps it whole instead of cutting it along the
  // mask's extended edges.
  if (box.maxX <= k.bounds.minX || box.minX >= k.bounds.maxX || box.maxY <= k.bounds.minY ||
      box.minY >= k.bounds.maxY) {
    SubtractMasks(texture, p, first + 1, end, color);
    return;
  }
  // Peel the polygon edge by edge: the part outside each mask edge is visible (and may still meet later
  // masks); the part inside goes on to the next edge; what is inside every edge is covered.
  Polygon rest = p, inside, outside;
  // A 10 by 10 square with a 4 by 4 mask in its middle sheds pieces of 30, 21, 21 and 12, together
  // 84 = 100 - 16. The pieces do not overlap, so nothing blends twice.
  for (int e = 0; e < k.shape.n && rest.n >= 3; ++e) {
    const auto& a = k.shape.v[static_cast<size_t>(e)];
    const auto& b = k.shape.v[static_cast<size_t>((e + 1) % k.shape.n)];
    inside.n = outside.n = 0;
    for (int i = 0; i < rest.n; ++i) {
      const auto& u = rest.v[static_cast<size_t>(i)];
      const auto& w = rest.v[static_cast<size_t>((i + 1) % rest.n)];
      const float du = Cross(b.x - a.x, b.y - a.y, u.x - a.x, u.y - a.y);
      const float dw = Cross(b.x - a.x, b.y - a.y, w.x - a.x, w.y - a.y);
      if (du >= 0 && inside.n < kMaxVertices) inside.v[static_cast<size_t>(inside.n++)] = u;
      if (du < 0 && outside.n < kMaxVertices) outside.v[static_cast<size_t>(outside.n++)] = u;
      // The crossing goes to both sides, so the two pieces share that edge exactly.
      if ((du >= 0) != (dw >= 0)) {
        const float t = du / (du - dw);
        const ScreenVertex x{Lerp(u.x, w.x, t), Lerp(u.y, w.y, t), Lerp(u.u, w.u, t), Lerp(u.v, w.v, t)};
        if (inside.n < kMaxVertices) inside.v[static_cast<size_t>(inside.n++)] = x;
        if (outside.n < kMaxVertices) outside.v[static_cast<size_t>(outside.n++)] = x;
      }
    }
    if (outside.n >= 3) SubtractMasks(texture, outside, first + 1, end, color);
    // After the last edge, rest is the covered part and is simply dropped.
    rest = inside;
  }
}

void WorldDrawer::Emit(Texture* texture, const Polygon& p, SDL_Color color) {
  // SDL's software rasteriser overflows (and crashes) on triangles that reach far beyond the output when
  // they sample a large texture, as a board seen in steep perspective does; the part outside the canvas
  // is cut off first. Texture coordinates are cut linearly on screen, as SDL draws them, so nothing visible
  // changes.
  const Polygon* shape = &p;
  const SDL_Rect& canvas = _view.canvas;
  const float left = static_cast<float>(canvas.x), right = static_cast<float>(canvas.x + canvas.w);
  const float top = static_cast<float>(canvas.y), bottom = static_cast<float>(canvas.y + canvas.h);
  bool outside = false;
  for (int i = 0; i < p.n && !outside; ++i) {
    const auto& v = p.v[static_cast<size_t>(i)];
    outside = v.x < left || v.x > right || v.y < top || v.y > bottom;
  }
  if (outside) {
    // The cuts alternate between two buffers because a cut cannot read and write the same polygon;
    // the result ends in _clipB.
    ClipToLine(p, _clipA, true, left, true, kMaxVertices);
    ClipToLine(_clipA, _clipB, true, right, false, kMaxVertices);
    ClipToLine(_clipB, _clipA, false, top, true, kMaxVertices);
    ClipToLine(_clipA, _clipB, false, bottom, false, kMaxVertices);
    // The bounds can overlap a canvas corner that the polygon itself misses, and then nothing is
    // left.
    if (_clipB.n < 3) return;
    shape = &_clipB;
  }
  // Counted after the cut, so a quad with nothing on the canvas is left out.
  if (!_counted) {
    _counted = true;
    ++_quads;
  }
  for (int i = 0; i < shape->n; ++i) {
    const auto& v = shape->v[static_cast<size_t>(i)];
    _scratch[static_cast<size_t>(i)] = {v.x, v.y, v.u, v.v};
  }
  _output.AddPolygon(texture, _scratch.data(), shape->n, color);
}

void WorldDrawer::End() { _output.End(); }

}  // namespace Platform
