#include "platform/render/software_rasterizer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform {
namespace {

// x * y / 255, rounded, for 8-bit x and y.
inline std::uint32_t Mul255(std::uint32_t x, std::uint32_t y) {
  const std::uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

// Each of the four 8-bit channels of `p` times k / 255, rounded. Channels are taken two at a time, 16 bits
// apart, so no lane overflows.
inline std::uint32_t ScalePixel(std::uint32_t p, std::uint32_t k) {
  std::uint32_t rb = (p & 0x00FF00FFu) * k + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  std::uint32_t ag = ((p >> 8) & 0x00FF00FFu) * k + 0x00800080u;
  ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  return rb | (ag << 8);
}

// Multipliers of a tint on premultiplied pixels: colour channels by colour times alpha, alpha by alpha.
struct Tint {
  std::uint32_t r, g, b, a;
};

// Each product fits its 16-bit lane, so two channels share the rounding division.
inline std::uint32_t TintPixel(std::uint32_t p, const Tint& t) {
  std::uint32_t rb = (((p >> 16) & 0xFFu) * t.r << 16) + (p & 0xFFu) * t.b + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  std::uint32_t ag = ((p >> 24) * t.a << 16) + ((p >> 8) & 0xFFu) * t.g + 0x00800080u;
  ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  return rb | (ag << 8);
}

// How the colour changes the texels: not at all, by alpha only (a fade: two multiplies per pixel), or
// channel by channel.
enum class TintKind { None, Fade, Full };

// Where a row of a polygon samples its texture: 16.16 fixed-point texels of one level at its first pixel
// and the step per pixel, and the largest position inside the level.
struct SpanSampling {
  std::int64_t u, v, du, dv;
  std::int64_t maxU, maxV;
};

// One row of a polygon: `count` target pixels from `dst`. Without kClamp every position is known to be
// inside the level; with it each is held to the level's edge (texture coordinates beyond 0..1).
#if defined(__SSE2__)
// x * y / 255 rounded, in each 16-bit lane (x, y at most 255): the scalar Mul255, eight at a time.
inline __m128i Mul255x8(__m128i x, __m128i y) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Two pixels (as 16-bit lanes B, G, R, A each) tinted and laid over two target pixels.
template <TintKind kTint>
inline __m128i OverTwo(__m128i src, __m128i dst, __m128i tint) {
  if constexpr (kTint != TintKind::None) src = Mul255x8(src, tint);
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
  return _mm_add_epi16(src, Mul255x8(dst, inverse));
}

// Four pixels at a time with the scalar loop's arithmetic (so the same result), without its branches: an
// opaque texel gives itself and a clear one leaves the target as it was. Returns the pixels done.
template <TintKind kTint>
int FillFour(std::uint32_t* __restrict dst, int count, std::int64_t& u, std::int64_t& v, std::int64_t du,
             std::int64_t dv, const std::uint32_t* __restrict texels, int stride, const Tint& t) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const auto lane = [](std::uint32_t x) { return static_cast<short>(x); };
  const __m128i tint = kTint == TintKind::Fade
                           ? _mm_set1_epi16(lane(t.a))
                           : _mm_set_epi16(lane(t.a), lane(t.r), lane(t.g), lane(t.b), lane(t.a), lane(t.r),
                                           lane(t.g), lane(t.b));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const std::uint32_t p0 = texels[(v >> 16) * stride + (u >> 16)];
    const std::uint32_t p1 = texels[((v + dv) >> 16) * stride + ((u + du) >> 16)];
    const std::uint32_t p2 = texels[((v + 2 * dv) >> 16) * stride + ((u + 2 * du) >> 16)];
    const std::uint32_t p3 = texels[((v + 3 * dv) >> 16) * stride + ((u + 3 * du) >> 16)];
    u += 4 * du;
    v += 4 * dv;
    const __m128i src = _mm_set_epi32(static_cast<int>(p3), static_cast<int>(p2), static_cast<int>(p1), static_cast<int>(p0));
    const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(src, alphaMask), zero));
    if (clear == 0xFFFF) continue;
    auto* out = reinterpret_cast<__m128i*>(dst + i);
    if constexpr (kTint == TintKind::None) {
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(src, alphaMask), alphaMask)) == 0xFFFF) {
        _mm_storeu_si128(out, src);
        continue;
      }
    }
    const __m128i target = _mm_loadu_si128(out);
    const __m128i low = OverTwo<kTint>(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(target, zero), tint);
    const __m128i high = OverTwo<kTint>(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(target, zero), tint);
    _mm_storeu_si128(out, _mm_packus_epi16(low, high));
  }
  return i;
}
#endif

template <TintKind kTint, bool kClamp>
void FillSpan(std::uint32_t* __restrict dst, int count, SpanSampling s, const std::uint32_t* __restrict texels,
              int stride, Tint tint) {
  std::int64_t u = s.u, v = s.v;
  int start = 0;
#if defined(__SSE2__)
  if constexpr (!kClamp) start = FillFour<kTint>(dst, count, u, v, s.du, s.dv, texels, stride, tint);
#endif
  for (int i = start; i < count; ++i, u += s.du, v += s.dv) {
    std::int64_t su = u, sv = v;
    if constexpr (kClamp) {
      su = std::clamp<std::int64_t>(u, 0, s.maxU);
      sv = std::clamp<std::int64_t>(v, 0, s.maxV);
    }
    std::uint32_t p = texels[(sv >> 16) * stride + (su >> 16)];
    if constexpr (kTint == TintKind::Fade) p = ScalePixel(p, tint.a);
    if constexpr (kTint == TintKind::Full) p = TintPixel(p, tint);
    const std::uint32_t a = p >> 24;
    if (a == 255)
      dst[i] = p;
    else if (a != 0)
      dst[i] = p + ScalePixel(dst[i], 255 - a);  // premultiplied "over"
  }
}

template <bool kClamp>
void FillSpanTinted(TintKind kind, std::uint32_t* dst, int count, const SpanSampling& s, const std::uint32_t* texels,
                    int stride, const Tint& tint) {
  switch (kind) {
    case TintKind::None: FillSpan<TintKind::None, kClamp>(dst, count, s, texels, stride, tint); break;
    case TintKind::Fade: FillSpan<TintKind::Fade, kClamp>(dst, count, s, texels, stride, tint); break;
    case TintKind::Full: FillSpan<TintKind::Full, kClamp>(dst, count, s, texels, stride, tint); break;
  }
}

// ceil(v) held to [lo, hi], for coordinates that may lie far outside the target (and past int's range).
int CeilWithin(double v, int lo, int hi) {
  if (!(v > lo)) return lo;
  if (v >= hi) return hi;
  return static_cast<int>(std::ceil(v));
}

// A polygon drawn this many times smaller than its texture (in area) or more uses the next level; the
// slack keeps a polygon at exactly half size, whose float areas come out a hair under 4, on level 1.
constexpr float kLevelSlack = 0.02f;

// Positions far outside a texture only need to stay far outside: held to this (2^40), the fixed-point
// arithmetic of a row stays in range.
constexpr double kFarTexels = 1099511627776.0;

// An edge of one side of the polygon, top end first, with its attributes per unit of y. Rows whose
// centre lies in [y0, y1) cross it.
struct Edge {
  float y0, y1;
  float x, u, v;  // at y0
  float dx, du, dv;
};

Edge MakeEdge(const SoftwareRasterizer::Vertex& top, const SoftwareRasterizer::Vertex& bottom) {
  const float h = bottom.y - top.y;
  const float inv = h > 0 ? 1.0f / h : 0.0f;
  return {top.y, bottom.y, top.x, top.u, top.v, (bottom.x - top.x) * inv, (bottom.u - top.u) * inv,
          (bottom.v - top.v) * inv};
}

// One side of a convex polygon from its top vertex to its bottom one, walked row by row.
struct Side {
  Edge edges[SoftwareRasterizer::kMaxVertices];
  int count = 0, at = 0;
  // Position and texture coordinates where the row centre `c` crosses this side; false past its end.
  bool Cross(float c, float& x, float& u, float& v) {
    while (at < count && c >= edges[at].y1) ++at;
    if (at >= count) return false;
    const Edge& e = edges[at];
    const float t = c - e.y0;
    x = e.x + e.dx * t;
    u = e.u + e.du * t;
    v = e.v + e.dv * t;
    return true;
  }
};

template <typename GetX, typename GetY>
float ShoelaceArea(const SoftwareRasterizer::Vertex* p, int n, GetX x, GetY y) {
  float sum = 0;
  for (int i = 0; i < n; ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % n];
    sum += x(a) * y(b) - x(b) * y(a);
  }
  return std::fabs(sum) * 0.5f;
}

}  // namespace

void SoftwareImage::Assign(const SDL_Surface* rgba) {
  _count = _made = 0;
  // Unique across images, so a new image at a freed one's address is still told apart.
  static std::atomic<std::uint64_t> nextVersion{1};
  _version = nextVersion++;
  if (!rgba || !rgba->pixels || rgba->w <= 0 || rgba->h <= 0 || !rgba->format ||
      rgba->format->format != SDL_PIXELFORMAT_RGBA32)
    return;
  for (int size = std::max(rgba->w, rgba->h); size >= 1; size /= 2) ++_count;
  if (_levels.empty()) _levels.resize(1);
  Level& base = _levels[0];
  base.width = rgba->w;
  base.height = rgba->h;
  base.pixels.resize(static_cast<size_t>(base.width) * static_cast<size_t>(base.height));
  for (int y = 0; y < base.height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    std::uint32_t* out = base.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(base.width);
    for (int x = 0; x < base.width; ++x) {
      // RGBA32 is R, G, B, A in memory whatever the byte order.
      const std::uint32_t r = row[x * 4], g = row[x * 4 + 1], b = row[x * 4 + 2], a = row[x * 4 + 3];
      out[x] = (a << 24) | (Mul255(r, a) << 16) | (Mul255(g, a) << 8) | Mul255(b, a);
    }
  }
  _made = 1;
}

const SoftwareImage::Level& SoftwareImage::LevelAt(int i) {
  static const Level kNone;
  if (_count == 0) return kNone;
  i = std::clamp(i, 0, _count - 1);
  if (static_cast<int>(_levels.size()) < _count) _levels.resize(static_cast<size_t>(_count));
  // Each further level averages 2x2 texels of the one before (premultiplied, so transparent texels add no
  // colour). Sizes halve rounding down, so an odd last row or column is left out; a side one texel long
  // is averaged with itself.
  for (; _made <= i; ++_made) {
    const Level& src = _levels[static_cast<size_t>(_made - 1)];
    Level& next = _levels[static_cast<size_t>(_made)];
    next.width = std::max(1, src.width / 2);
    next.height = std::max(1, src.height / 2);
    next.pixels.resize(static_cast<size_t>(next.width) * static_cast<size_t>(next.height));
    for (int y = 0; y < next.height; ++y) {
      const int y0 = std::min(2 * y, src.height - 1), y1 = std::min(2 * y + 1, src.height - 1);
      for (int x = 0; x < next.width; ++x) {
        const int x0 = std::min(2 * x, src.width - 1), x1 = std::min(2 * x + 1, src.width - 1);
        const std::uint32_t q[4] = {src.pixels[static_cast<size_t>(y0 * src.width + x0)],
                                    src.pixels[static_cast<size_t>(y0 * src.width + x1)],
                                    src.pixels[static_cast<size_t>(y1 * src.width + x0)],
                                    src.pixels[static_cast<size_t>(y1 * src.width + x1)]};
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
          std::uint32_t sum = 2;
          for (std::uint32_t p : q) sum += (p >> shift) & 0xFFu;
          out |= (sum / 4) << shift;
        }
        next.pixels[static_cast<size_t>(y * next.width + x)] = out;
      }
    }
  }
  return _levels[static_cast<size_t>(i)];
}

size_t SoftwareImage::Bytes() const {
  size_t bytes = 0;
  for (int i = 0; i < _made; ++i) bytes += _levels[static_cast<size_t>(i)].pixels.size() * sizeof(std::uint32_t);
  return bytes;
}

bool SoftwareRasterizer::Supports(const SDL_Surface* target) {
  if (!target || !target->format || target->format->BytesPerPixel != 4) return false;
  const SDL_PixelFormat* f = target->format;
  return f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u && f->Bmask == 0x000000FFu;
}

bool SoftwareRasterizer::Begin(SDL_Surface* target, const SDL_Rect& clip) {
  End();
  _pixels = 0;
  if (!Supports(target)) return false;
  if (SDL_MUSTLOCK(target)) {
    if (SDL_LockSurface(target) != 0) return false;
    _locked = true;
  }
  _target = target;
  SetClip(clip);
  _pixels = 0;
  return true;
}

void SoftwareRasterizer::SetClip(const SDL_Rect& clip) {
  if (!_target) return;
  _clipX0 = std::max(0, clip.x);
  _clipY0 = std::max(0, clip.y);
  _clipX1 = std::min(_target->w, clip.x + clip.w);
  _clipY1 = std::min(_target->h, clip.y + clip.h);
}

void SoftwareRasterizer::End() {
  if (_target && _locked) SDL_UnlockSurface(_target);
  _target = nullptr;
  _locked = false;
}

void SoftwareRasterizer::FillRect(const SDL_Rect& rect, SDL_Color color) {
  if (!_target) return;
  const int x0 = std::max(_clipX0, rect.x), x1 = std::min(_clipX1, rect.x + rect.w);
  const int y0 = std::max(_clipY0, rect.y), y1 = std::min(_clipY1, rect.y + rect.h);
  if (x1 <= x0 || y1 <= y0) return;
  const std::uint32_t pixel = (std::uint32_t{color.a} << 24) | (std::uint32_t{color.r} << 16) |
                              (std::uint32_t{color.g} << 8) | color.b;
  auto* pixels = static_cast<std::uint8_t*>(_target->pixels);
  for (int y = y0; y < y1; ++y)
    std::fill_n(reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * _target->pitch) + x0, x1 - x0, pixel);
  _pixels += static_cast<std::uint64_t>(x1 - x0) * static_cast<std::uint64_t>(y1 - y0);
}

void SoftwareRasterizer::FillPolygon(SoftwareImage& image, const Vertex* vertices, int count, SDL_Color color) {
  if (!_target || image.Empty() || count < 3 || count > kMaxVertices || color.a == 0) return;
  if (_clipX1 <= _clipX0 || _clipY1 <= _clipY0) return;

  int top = 0, bottom = 0;
  for (int i = 0; i < count; ++i) {
    const Vertex& p = vertices[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.u) || !std::isfinite(p.v)) return;
    if (p.y < vertices[top].y) top = i;
    if (p.y > vertices[bottom].y) bottom = i;
  }
  const float minY = vertices[top].y, maxY = vertices[bottom].y;
  const int rowBegin = CeilWithin(static_cast<double>(minY) - 0.5, _clipY0, _clipY1);
  const int rowEnd = CeilWithin(static_cast<double>(maxY) - 0.5, _clipY0, _clipY1);
  if (rowEnd <= rowBegin) return;
  // The two sides, going round the polygon each way from the top vertex to the bottom one.
  Side sides[2];
  for (int k = 0; k < 2; ++k) {
    const int step = k == 0 ? 1 : count - 1;
    for (int i = top; i != bottom; i = (i + step) % count)
      sides[k].edges[sides[k].count++] = MakeEdge(vertices[i], vertices[(i + step) % count]);
  }

  // The level whose texels are about a pixel apart here: texels per pixel from the ratio of the areas the
  // polygon covers in the texture and on the screen.
  const float screenArea = ShoelaceArea(vertices, count, [](const Vertex& p) { return p.x; },
                                        [](const Vertex& p) { return p.y; });
  if (screenArea <= 0) return;
  const float texelArea = ShoelaceArea(vertices, count, [](const Vertex& p) { return p.u; },
                                       [](const Vertex& p) { return p.v; }) *
                          static_cast<float>(image.Width()) * static_cast<float>(image.Height());
  int level = 0;
  const float levelFloat = 0.5f * std::log2(texelArea / screenArea) + kLevelSlack;
  if (levelFloat >= 1.0f)
    level = std::min(image.LevelCount() - 1, static_cast<int>(std::min(levelFloat, 64.0f)));
  const SoftwareImage::Level& texture = image.LevelAt(level);

  const Tint tint{Mul255(color.r, color.a), Mul255(color.g, color.a), Mul255(color.b, color.a), color.a};
  const bool white = color.r == 255 && color.g == 255 && color.b == 255;
  const TintKind tintKind = !white ? TintKind::Full : color.a != 255 ? TintKind::Fade : TintKind::None;
  // Texture positions are 16.16 fixed-point texels. A row whose first and last positions are inside the
  // level has all of them inside (they move linearly); only other rows pay for holding each one.
  const double scaleU = static_cast<double>(texture.width) * 65536.0;
  const double scaleV = static_cast<double>(texture.height) * 65536.0;
  const auto maxU = static_cast<std::int64_t>(texture.width) * 65536 - 1;
  const auto maxV = static_cast<std::int64_t>(texture.height) * 65536 - 1;
  auto fixed = [](double t) { return static_cast<std::int64_t>(std::floor(std::clamp(t, -kFarTexels, kFarTexels))); };
  auto* targetPixels = static_cast<std::uint8_t*>(_target->pixels);
  const int pitch = _target->pitch;
  const std::uint32_t* texels = texture.pixels.data();

  for (int y = rowBegin; y < rowEnd; ++y) {
    const float centre = static_cast<float>(y) + 0.5f;
    float xl, ul, vl, xr, ur, vr;
    if (!sides[0].Cross(centre, xl, ul, vl) || !sides[1].Cross(centre, xr, ur, vr)) break;
    if (xr < xl) {
      std::swap(xl, xr);
      std::swap(ul, ur);
      std::swap(vl, vr);
    }
    if (xr <= xl) continue;
    const int x0 = CeilWithin(static_cast<double>(xl) - 0.5, _clipX0, _clipX1);
    const int x1 = CeilWithin(static_cast<double>(xr) - 0.5, _clipX0, _clipX1);
    if (x1 <= x0) continue;
    const int n = x1 - x0;

    const double inv = 1.0 / (static_cast<double>(xr) - xl);
    const double dudx = (static_cast<double>(ur) - ul) * inv, dvdx = (static_cast<double>(vr) - vl) * inv;
    const double first = static_cast<double>(x0) + 0.5 - xl;
    SpanSampling sampling{fixed((ul + dudx * first) * scaleU), fixed((vl + dvdx * first) * scaleV),
                          fixed(dudx * scaleU), fixed(dvdx * scaleV), maxU, maxV};
    // The step is floored: recompute where the row really ends with it.
    const std::int64_t lastU = sampling.u + sampling.du * (n - 1), lastV = sampling.v + sampling.dv * (n - 1);
    const bool inside = sampling.u >= 0 && sampling.u <= maxU && lastU >= 0 && lastU <= maxU && sampling.v >= 0 &&
                        sampling.v <= maxV && lastV >= 0 && lastV <= maxV;
    auto* dst = reinterpret_cast<std::uint32_t*>(targetPixels + static_cast<std::ptrdiff_t>(y) * pitch) + x0;
    if (inside)
      FillSpanTinted<false>(tintKind, dst, n, sampling, texels, texture.width, tint);
    else
      FillSpanTinted<true>(tintKind, dst, n, sampling, texels, texture.width, tint);
    _pixels += static_cast<std::uint64_t>(n);
  }
}

}  // namespace Platform
