/*
 * Holds pictures as premultiplied float RGBA and does the arithmetic on them. Load multiplies
 * colour by alpha on the way in, and Save divides it out again through GetPixel8. Between those
 * two ends pixels stay premultiplied, so sampling, averaging and blending need no special case for
 * transparency. DrawImage joins the parts: it shrinks a much larger source with Reduced, reads it
 * with Sample, applies tint and edge coverage, and hands the result to Blend. Colours passed in as
 * Rgba are straight, except the one given to Blend.
 */
#include "tools/art/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kovo::Tools::Art {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Rgba ParseColor(const std::string& text) {
  if (text.size() != 7 && text.size() != 9) throw std::invalid_argument("bad colour '" + text + "'");
  if (text[0] != '#') throw std::invalid_argument("bad colour '" + text + "'");
  // Alpha starts at 1 so the six-digit form is opaque; with eight digits the fourth pass
  // overwrites it. "#FF8000" becomes 1, 0.502, 0, 1, since 8 * 16 + 0 is 128 and 128 / 255 is
  // about 0.502.
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) throw std::invalid_argument("bad colour '" + text + "'");
    channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

// Each factor is widened to size_t before multiplying, so the element count of a large picture is
// not computed in int. The zeros make every pixel transparent black.
Image::Image(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0.0f) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("picture size must be positive");
}

Image Image::Load(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) throw std::runtime_error("cannot read picture " + path + ": " + IMG_GetError());
  // RGBA32 fixes the byte order in memory as r, g, b, a on either endianness, so p[0] to p[3] need
  // no masks.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) throw std::runtime_error("cannot convert picture " + path + ": " + SDL_GetError());
  Image image(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are found by pitch, since SDL may pad a row beyond w * 4 bytes.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const uint8_t* p = row + x * 4;
      const float a = static_cast<float>(p[3]) / 255.0f;
      float* out = &image._pixels[(static_cast<size_t>(y) * static_cast<size_t>(image._width) + static_cast<size_t>(x)) * 4];
      out[0] = static_cast<float>(p[0]) / 255.0f * a;
      out[1] = static_cast<float>(p[1]) / 255.0f * a;
      out[2] = static_cast<float>(p[2]) / 255.0f * a;
      out[3] = a;
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

void Image::GetPixel8(int x, int y, uint8_t out[4]) const {
  const float* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
  const float a = p[3];
  for (int c = 0; c < 3; ++c) {
    // Undoes the premultiplication; a pixel with zero alpha has no colour to recover and becomes
    // black instead of dividing by zero.
    const float straight = a > 0 ? p[c] / a : 0.0f;
    // The clamp must come before the narrowing cast: 1.003 would round to 256 and wrap to 0.
    out[c] = static_cast<uint8_t>(std::lround(Clamp01(straight) * 255.0f));
  }
  out[3] = static_cast<uint8_t>(std::lround(Clamp01(a) * 255.0f));
}

void Image::Save(const std::string& path) const {
  if (Empty()) throw std::runtime_error("cannot save an empty picture to " + path);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
  SDL_LockSurface(surface);
  for (int y = 0; y < _height; ++y) {
    auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < _width; ++x) GetPixel8(x, y, row + x * 4);
  }
  SDL_UnlockSurface(surface);
  const int result = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
}

Rgba Image::Premultiplied(int x, int y) const {
  const float* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Mixes the four pixels whose centres surround the point. The half-pixel shift makes x = 0.5 land
// exactly on column 0. At x = 0.25, fx is -0.25, so x0f is -1 and tx is 0.75: with wrapping a
// quarter comes from the last column, with clamping both reads give column 0.
Rgba Image::Sample(float x, float y, bool wrapX, bool wrapY) const {
  const float fx = x - 0.5f;
  const float fy = y - 0.5f;
  const float x0f = std::floor(fx);
  const float y0f = std::floor(fy);
  const float tx = fx - x0f;
  const float ty = fy - y0f;
  auto index = [](int v, int size, bool wrap) {
    if (wrap) {
      // The remainder keeps the sign of v, so -1 % 8 is -1 and needs size added to become 7.
      v %= size;
      return v < 0 ? v + size : v;
    }
    return std::clamp(v, 0, size - 1);
  };
  const int x0 = index(static_cast<int>(x0f), _width, wrapX);
  const int x1 = index(static_cast<int>(x0f) + 1, _width, wrapX);
  const int y0 = index(static_cast<int>(y0f), _height, wrapY);
  const int y1 = index(static_cast<int>(y0f) + 1, _height, wrapY);
  const Rgba a = Premultiplied(x0, y0), b = Premultiplied(x1, y0), c = Premultiplied(x0, y1), d = Premultiplied(x1, y1);
  auto mix = [&](float va, float vb, float vc, float vd) {
    return (va * (1 - tx) + vb * tx) * (1 - ty) + (vc * (1 - tx) + vd * tx) * ty;
  };
  return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
}

void Image::Blend(int x, int y, Rgba s) {
  // Pixels outside are ignored, so a caller may paste something that hangs over the edge.
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  float* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
  // The source already carries its alpha, so it is added as is and only the old pixel is dimmed.
  // Red (0.5, 0, 0, 0.5) over opaque white gives 1, 0.5, 0.5, 1.
  const float keep = 1.0f - s.a;
  p[0] = s.r + p[0] * keep;
  p[1] = s.g + p[1] * keep;
  p[2] = s.b + p[2] * keep;
  p[3] = s.a + p[3] * keep;
}

void Image::Fill(Rgba color) {
  for (size_t i = 0; i < _pixels.size(); i += 4) {
    _pixels[i] = color.r * color.a;
    _pixels[i + 1] = color.g * color.a;
    _pixels[i + 2] = color.b * color.a;
    _pixels[i + 3] = color.a;
  }
}

void Image::FillChecker(int cell, Rgba first, Rgba second) {
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      const Rgba c = ((x / cell + y / cell) % 2 == 0) ? first : second;
      float* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
      p[0] = c.r * c.a;
      p[1] = c.g * c.a;
      p[2] = c.b * c.a;
      p[3] = c.a;
    }
  }
}

void Image::DrawImage(const Image& src, float x, float y, float w, float h, Rgba tint) {
  if (src.Empty() || w <= 0 || h <= 0) return;
  // Large reductions first go through a box filter, so thin details do not sparkle.
  const int factor = static_cast<int>(std::min(static_cast<float>(src.Width()) / w, static_cast<float>(src.Height()) / h) / 1.5f);
  // The factor follows the axis that shrinks least, and dividing by 1.5 leaves the rest of the
  // reduction to Sample. Drawing 900 x 900 into 100 x 100 gives 9 / 1.5 = 6; Reduced(6) makes 150
  // x 150, whose own factor is 1, so the inner call draws directly.
  if (factor >= 2) {
    DrawImage(src.Reduced(factor), x, y, w, h, tint);
    return;
  }
  const int left = std::max(0, static_cast<int>(std::floor(x)));
  const int top = std::max(0, static_cast<int>(std::floor(y)));
  const int right = std::min(_width, static_cast<int>(std::ceil(x + w)));
  const int bottom = std::min(_height, static_cast<int>(std::ceil(y + h)));
  const float sx = static_cast<float>(src.Width()) / w;
  const float sy = static_cast<float>(src.Height()) / h;
  for (int py = top; py < bottom; ++py) {
    for (int px = left; px < right; ++px) {
      // Partial coverage at the rectangle's edges keeps them smooth.
      const float cover = Clamp01(std::min(static_cast<float>(px) + 1 - x, x + w - static_cast<float>(px))) *
                          Clamp01(std::min(static_cast<float>(py) + 1 - y, y + h - static_cast<float>(py)));
      Rgba s = src.Sample((static_cast<float>(px) + 0.5f - x) * sx, (static_cast<float>(py) + 0.5f - y) * sy, false, false);
      // Premultiplied colour has to shrink together with alpha, hence k on all four channels. With
      // x = 10.25, column 10 has a horizontal cover of 0.75.
      const float k = tint.a * cover;
      s = {s.r * tint.r * k, s.g * tint.g * k, s.b * tint.b * k, s.a * k};
      Blend(px, py, s);
    }
  }
}

Image Image::Cropped(int x, int y, int w, int h) const {
  const int left = std::clamp(x, 0, _width);
  const int top = std::clamp(y, 0, _height);
  // The right edge is taken from the unclamped x, so a rectangle from -5 with width 10 keeps the 5
  // columns inside, not 10.
  const int right = std::clamp(x + w, left, _width);
  const int bottom = std::clamp(y + h, top, _height);
  // No overlap returns a default Image, because the sized constructor throws on zero.
  if (right == left || bottom == top) return Image();
  Image out(right - left, bottom - top);
  for (int row = top; row < bottom; ++row) {
    const float* from = &_pixels[(static_cast<size_t>(row) * static_cast<size_t>(_width) + static_cast<size_t>(left)) * 4];
    float* to = &out._pixels[static_cast<size_t>(row - top) * static_cast<size_t>(out._width) * 4];
    std::copy(from, from + static_cast<ptrdiff_t>(out._width) * 4, to);
  }
  return out;
}

Image Image::Trimmed() const {
  int left = _width, top = _height, right = -1, bottom = -1;
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      // Alpha below one 8-bit step counts as transparent.
      if (Premultiplied(x, y).a * 255.0f < 1.0f) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // right is still -1 when no pixel passed the test.
  if (right < 0) return *this;
  return Cropped(left, top, right - left + 1, bottom - top + 1);
}

// Averages blocks of factor x factor pixels; factor must be at least 1. Pixels beyond the last
// whole block are left out: width 7 at factor 2 gives 3 columns, read from columns 0 to 5.
Image Image::Reduced(int factor) const {
  const int w = std::max(1, _width / factor);
  const int h = std::max(1, _height / factor);
  Image out(w, h);
  const float area = static_cast<float>(factor * factor);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          // The clamp matters only when the picture is smaller than factor: width 3 at factor 4
          // gives one column that reads 0, 1, 2, 2.
          const int sx = std::min(_width - 1, x * factor + dx);
          const int sy = std::min(_height - 1, y * factor + dy);
          const Rgba p = Premultiplied(sx, sy);
          sum[0] += p.r;
          sum[1] += p.g;
          sum[2] += p.b;
          sum[3] += p.a;
        }
      }
      float* o = &out._pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      for (int c = 0; c < 4; ++c) o[c] = sum[c] / area;
    }
  }
  return out;
}

}  // namespace Kovo::Tools::Art
