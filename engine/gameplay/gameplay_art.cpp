/*
 * Supplies the stage's sprites, each looked up by a key made of its path, shape, colour and
 * layout. Load tries the cache, then the content pictures, and falls back to Draw, storing
 * whichever result it gets. Draw fills a surface pixel by pixel, asking Shade for the opacity and
 * brightness at each pixel's centre and multiplying them into the requested colour. Shade works in
 * coordinates from -1 to 1, so the shapes stretch with the picture size.
 */
#include "engine/gameplay/gameplay_art.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/log.h"
#include "platform/render/pictures.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace Kovo {
namespace {

using Platform::Color;

// Every field takes part in the ordering, so two requests that differ in just one of them, such as
// the pivot, get separate sprites. A new input that changes the picture must be added to both tie
// lists, or requests would share the wrong sprite.
struct CacheKey {
  std::string path;
  int shape;
  float r, g, b, a;
  int width, height;
  float pivotX, pivotY, pixelsPerUnit;
  bool operator<(const CacheKey& o) const {
    return std::tie(path, shape, r, g, b, a, width, height, pivotX, pivotY, pixelsPerUnit) <
           std::tie(o.path, o.shape, o.r, o.g, o.b, o.a, o.width, o.height, o.pivotX, o.pivotY, o.pixelsPerUnit);
  }
};

std::map<CacheKey, std::shared_ptr<Platform::Sprite>>& Cache() {
  static std::map<CacheKey, std::shared_ptr<Platform::Sprite>> cache;
  return cache;
}

// Eases from 0 at edge0 to 1 at edge1, flat at both ends: Smooth(0.5, 0.7, 0.6) has t = 0.5 and
// gives 0.5. The two edges must differ, because their difference is the divisor.
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Coverage (alpha) and brightness of a shape at a point; u, v run from -1 to 1 across the picture, v up.
struct Sample {
  float alpha;
  float light;
};

float StarDistance(float u, float v) {
  // Distance-like field of a five-pointed star: the radius of the star's outline in the point's direction
  // against the point's radius.
  const float angle = std::atan2(u, v);
  const float sector = 2.0f * 3.14159265f / 5.0f;
  // The angle is 0 straight up and may be as low as -pi; adding ten sectors (two full turns) makes
  // it positive, because fmod keeps the sign of its argument.
  float a = std::fmod(angle + sector * 10.0f, sector) / sector;  // 0..1 across one point
  a = std::fabs(a - 0.5f) * 2.0f;                              // 1 at the tips, 0 between them
  // The outline radius runs from 0.42 between the points to 0.92 at the tips, so the returned
  // ratio is below 1 inside the star and above 1 outside.
  const float outline = 0.42f + 0.5f * a * a;
  return std::sqrt(u * u + v * v) / outline;
}

Sample Shade(GameplayArt::Shape shape, float u, float v, float du, float dv) {
  const float r = std::sqrt(u * u + v * v);
  // One and a half pixels of the coarser axis, used as the width of the soft rim. At 128 pixels du
  // is 0.015625, so edge is about 0.023; a smaller picture gets a wider rim in these units.
  const float edge = std::max(du, dv) * 1.5f;
  switch (shape) {
    case GameplayArt::Shape::Head: {
      const float alpha = 1 - Smooth(0.92f - edge, 0.92f, r);
      const float rim = Smooth(0.7f, 0.78f, r);
      // A spot up and to the left of the centre that fades out at a distance of 0.35. At its
      // middle the light reaches 0.75 + 0.35 = 1.1, which relies on Channel to clamp the colour.
      const float highlight = std::max(0.0f, 1 - std::sqrt((u + 0.3f) * (u + 0.3f) + (v - 0.35f) * (v - 0.35f)) / 0.35f);
      return {alpha, 0.75f + 0.25f * rim + 0.35f * highlight};
    }
    case GameplayArt::Shape::Node: {
      const float alpha = 1 - Smooth(0.9f - edge, 0.9f, r);
      return {alpha, 0.8f + 0.2f * Smooth(0.5f, 0.7f, r)};
    }
    case GameplayArt::Shape::Star: {
      const float d = StarDistance(u, v);
      return {1 - Smooth(1.0f - edge * 2, 1.0f, d), 0.85f + 0.15f * (1 - d)};
    }
    case GameplayArt::Shape::Button: {
      const float outer = 1 - Smooth(0.95f - edge, 0.95f, r);
      const float inner = Smooth(0.62f - edge, 0.62f, r);
      // The hole inside the ring stays faintly visible: at the centre inner is 0, so alpha is 0.35
      // and light 0.3. On the ring inner is 1, the well vanishes and alpha is 1.
      const float well = 0.35f * (1 - inner);
      return {std::max(outer * inner, outer * well), inner > 0.5f ? 0.7f + 0.3f * Smooth(0.62f, 0.8f, r) : 0.3f};
    }
    case GameplayArt::Shape::Line: {
      const float alpha = 1 - Smooth(0.6f, 1.0f, std::fabs(u));
      return {alpha, 1.0f};
    }
    case GameplayArt::Shape::Glow: {
      const float alpha = std::pow(std::max(0.0f, 1 - r), 2.0f);
      return {alpha, 1.0f};
    }
    case GameplayArt::Shape::Bar: {
      const float alpha = (1 - Smooth(0.5f, 1.0f, std::fabs(v))) * (1 - Smooth(0.9f, 1.0f, std::fabs(u)));
      return {alpha, 1.0f};
    }
    case GameplayArt::Shape::Board: {
      const float side = Smooth(0.9f, 1.0f, std::fabs(u));
      return {0.92f, 0.25f + 0.5f * side};
    }
    case GameplayArt::Shape::Particle: {
      const float alpha = 1 - Smooth(0.2f, 1.0f, r);
      return {alpha, 1.0f};
    }
  }
  // Reached only for a value that is none of the enumerators; it gives a fully transparent pixel.
  return {0, 0};
}

// Clamping comes before the narrowing cast, so a bright 1.1 becomes 255 instead of wrapping
// around; 0.5 becomes 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::shared_ptr<Platform::Sprite> GameplayArt::Draw(Shape shape, Color color, const Layout& layout,
                                                    const std::string& name) {
  // At least one pixel each way keeps the divisions for du and dv finite.
  const int w = std::max(1, layout.width), h = std::max(1, layout.height);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Platform::Log::Error("GameplayArt: cannot make a ", w, "x", h, " picture: ", SDL_GetError());
    return nullptr;
  }
  const float du = 2.0f / static_cast<float>(w), dv = 2.0f / static_cast<float>(h);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by pitch, as a surface's rows may be padded beyond w * 4 bytes.
    auto* row = static_cast<Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
    // Row 0 is the top of the picture, so v starts near 1 and falls; the half pixel samples the
    // centre. With h = 128 the first row has v = 0.9921875.
    const float v = 1.0f - (static_cast<float>(y) + 0.5f) * dv;
    for (int x = 0; x < w; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) * du - 1.0f;
      const Sample s = Shade(shape, u, v, du, dv);
      Uint8* px = row + x * 4;
      // Light scales only the colour and coverage only the alpha, so the colour is not
      // premultiplied. RGBA32 means this byte order on every platform.
      px[0] = Channel(color.r * s.light);
      px[1] = Channel(color.g * s.light);
      px[2] = Channel(color.b * s.light);
      px[3] = Channel(color.a * s.alpha);
    }
  }
  auto texture = Platform::Texture::FromSurface(surface, name);
  if (!texture) return nullptr;
  return Platform::Sprite::Create(texture, SDL_Rect{0, 0, w, h}, layout.pivot, layout.pixelsPerUnit, name);
}

std::shared_ptr<Platform::Sprite> GameplayArt::Load(const std::string& resourcePath, Shape shape, Color color,
                                                    const Layout& layout) {
  // Packs shape and fit into one number without clashes because Fit has two values: Star with
  // Height is 1 * 2 + 1 = 3. A third Fit value would need a larger factor.
  CacheKey key{resourcePath, static_cast<int>(shape) * 2 + static_cast<int>(layout.fit), color.r, color.g, color.b,
               color.a, layout.width, layout.height, layout.pivot.x, layout.pivot.y, layout.pixelsPerUnit};
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  // The picture may be drawn at another size than the stand-in: it keeps the stand-in's size in the world.
  Platform::PictureCut cut;
  cut.pivot = layout.pivot;
  cut.pixelsPerUnit = layout.pixelsPerUnit;
  cut.keep = layout.fit == Fit::Width ? Platform::PictureCut::Keep::Width : Platform::PictureCut::Keep::Height;
  cut.referencePixels = layout.fit == Fit::Width ? layout.width : layout.height;
  std::shared_ptr<Platform::Sprite> sprite = Platform::Pictures::Load(resourcePath, cut);
  if (!sprite) {
    Platform::Log::Info("GameplayArt: a stand-in is drawn for '", resourcePath, "'");
    sprite = Draw(shape, color, layout, resourcePath);
  }
  cache[key] = sprite;
  return sprite;
}

void GameplayArt::ClearCache() {
  Cache().clear();
  Platform::Pictures::Clear();
}

}  // namespace Kovo
