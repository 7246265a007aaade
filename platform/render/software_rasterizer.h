#pragma once
// Fills convex polygons, textured, tinted and alpha-blended, straight into a 32-bit surface. It stands in
// for SDL's software triangle filler, which converts and blends every pixel through a generic per-pixel
// path and divides twice per pixel: a fretboard seen in perspective covers most of the screen every frame,
// which that path cannot fill in a frame's budget.
//
// Semantics follow SDL_RenderGeometry with SDL_BLENDMODE_BLEND and nearest sampling: texture coordinates
// are interpolated linearly on screen, the colour multiplies the texel, and a pixel is covered when its
// centre is inside the polygon (left and top edges inclusive, so polygons sharing an edge cover each of its
// pixels once). Unlike SDL it samples a mip level that suits the polygon's minification, so a board going
// far away neither shimmers nor walks memory texel rows apart.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Platform {

// A picture prepared for the rasterizer: premultiplied ARGB (the target's channel order, so a pixel
// blends with one multiply per channel pair) at full size and at each half size down to 1x1. Smaller
// levels are made when first drawn, so a picture only ever drawn at its size (a label) pays for one.
class SoftwareImage {
 public:
  struct Level {
    std::vector<std::uint32_t> pixels;  // rows top to bottom, no padding
    int width = 0, height = 0;
  };

  SoftwareImage() = default;
  // From 32-bit RGBA pixels (SDL_PIXELFORMAT_RGBA32); an unusable surface gives an empty image.
  explicit SoftwareImage(const SDL_Surface* rgba) { Assign(rgba); }
  // Replaces the pixels, reusing the memory already held where the sizes allow.
  void Assign(const SDL_Surface* rgba);

  bool Empty() const { return _count == 0; }
  // Levels there can be (full size down to 1x1); 0 for an empty image.
  int LevelCount() const { return _count; }
  // Level i (0 is full size, held to the levels there are), made on first use; an empty level for an
  // empty image.
  const Level& LevelAt(int i);
  int Width() const { return _count ? _levels[0].width : 0; }
  int Height() const { return _count ? _levels[0].height : 0; }
  // Memory held by the levels made so far.
  size_t Bytes() const;
  // Changes with every Assign, so a cache of drawn pictures can tell new pixels from old.
  std::uint64_t Version() const { return _version; }

 private:
  std::vector<Level> _levels;  // the first _made are current
  int _count = 0, _made = 0;
  std::uint64_t _version = 0;
};

class SoftwareRasterizer {
 public:
  struct Vertex {
    float x, y;  // target pixels
    float u, v;  // 0..1 across the texture; clamped to its edge
  };
  static constexpr int kMaxVertices = 32;

  // True when `target` has a layout this rasterizer writes (32-bit with red, green and blue in the low
  // three bytes, as ARGB8888 and XRGB8888 are); callers fall back to SDL for anything else.
  static bool Supports(const SDL_Surface* target);

  // Starts drawing into `target` (which must be Supported and stay alive until End), cut to `clip`
  // (target pixels). Locks the surface when it needs locking.
  bool Begin(SDL_Surface* target, const SDL_Rect& clip);
  void End();
  bool Active() const { return _target != nullptr; }
  // Changes the area drawn into (target pixels).
  void SetClip(const SDL_Rect& clip);

  // Fills a convex polygon (3 to kMaxVertices vertices, either winding) with `image` multiplied by
  // `color`. Degenerate polygons draw nothing.
  void FillPolygon(SoftwareImage& image, const Vertex* vertices, int count, SDL_Color color);

  // Sets every pixel of `rect` (cut to the clip) to `color`, alpha included: a clear. SDL's own fill is
  // several times slower than a vectorised row fill.
  void FillRect(const SDL_Rect& rect, SDL_Color color);

  // Pixels written since Begin (for benchmarks).
  std::uint64_t PixelsFilled() const { return _pixels; }
  // Zeroes PixelsFilled (a frame drawn some other way).
  void ResetCount() { _pixels = 0; }

 private:
  SDL_Surface* _target = nullptr;
  bool _locked = false;
  int _clipX0 = 0, _clipY0 = 0, _clipX1 = 0, _clipY1 = 0;  // half-open
  std::uint64_t _pixels = 0;
};

}  // namespace Platform
