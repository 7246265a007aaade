// The kept start of a software pass must never show a stale picture: every frame drawn through the cache
// is compared pixel for pixel with the same frame drawn straight, over sequences where the start of the
// pass stays, moves a little, changes colour, changes pixels, or stops being a clear.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/software_rasterizer.h"
#include "platform/render/stable_prefix_cache.h"

namespace {

using Platform::SoftwareImage;
using Platform::SoftwareRasterizer;
using Platform::StablePrefixCache;
using Draw = StablePrefixCache::Draw;

// The surface is larger than the drawing area below by 4 columns on each side and 2 rows at top
// and bottom, so an area and a whole surface are different rectangles in these tests.
constexpr int kW = 64, kH = 48;
const SDL_Rect kArea{4, 2, 56, 44};

// Owns one ARGB8888 surface and frees it when it goes out of scope.
struct Surface {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  ~Surface() { SDL_FreeSurface(s); }
  std::uint32_t At(int x, int y) const {
    // The pitch is counted in bytes, so the row step is made on a byte pointer before the cast to
    // 32-bit pixels.
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x];
  }
  // Fills the surface with values fixed by seed and position. The same seed gives two surfaces the
  // same content, and another seed shifts each pixel, so leftovers of an earlier frame stand out.
  void Scribble(std::uint32_t seed) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x] =
            seed * 2654435761u + static_cast<std::uint32_t>(x * 977 + y * 131);
  }
};

// A 16x16 picture with a pattern, so a texture coordinate off by a texel shows.
SDL_Surface* Pattern(std::uint8_t tint) {
  // RGBA32 names the byte order in memory, which lets the loop write red, green, blue and alpha as
  // bytes 0 to 3. The caller has to free the surface.
  SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      auto* px = static_cast<std::uint8_t*>(p->pixels) + y * p->pitch + x * 4;
      px[0] = static_cast<std::uint8_t>(x * 16);
      px[1] = static_cast<std::uint8_t>(y * 16);
      px[2] = tint;
      // Part of the picture is half transparent, for example texel (1,2), so the result also
      // depends on what was drawn beneath it.
      px[3] = static_cast<std::uint8_t>((x + y) % 3 == 0 ? 128 : 255);
    }
  return p;
}

// Leaves the image unset, which is how PaintStraight tells a fill from a textured polygon.
Draw Clear(SDL_Color c, SDL_Rect r = kArea) {
  Draw d;
  d.rect = r;
  d.color = c;
  return d;
}

// Keeps a pointer to the image, so the image must outlive the draw. Corners start at the larger y
// and run through (x, y): a quad at 6, 4 of size 40 by 30 spans (6,4) to (46,34).
Draw Quad(SoftwareImage& image, float x, float y, float w, float h, SDL_Color c = {255, 255, 255, 255}) {
  Draw d;
  d.image = &image;
  d.color = c;
  d.count = 4;
  d.vertices[0] = {x, y + h, 0, 1};
  d.vertices[1] = {x, y, 0, 0};
  d.vertices[2] = {x + w, y, 1, 0};
  d.vertices[3] = {x + w, y + h, 1, 1};
  return d;
}

// Gives the reference picture: the same draw goes to the rasterizer with no cache in between.
void PaintStraight(SoftwareRasterizer& raster, const Draw& d) {
  if (d.image)
    raster.FillPolygon(*d.image, d.vertices, d.count, d.color);
  else
    raster.FillRect(d.rect, d.color);
}

struct Frame {
  std::vector<Draw> draws;
  std::function<void()> before;  // changes made before the frame is drawn (new pixels for a picture)
};

struct Outcome {
  int firstMismatchFrame = -1;
  std::uint64_t restores = 0;
};

// Draws each frame through the cache into one long-lived surface (scribbled over between frames) and
// straight into a fresh one; returns the first frame where the two differ inside the area.
Outcome DrawFrames(const std::vector<Frame>& frames) {
  Surface cached;
  // The cache lives through all the frames of a sequence, because what it keeps from one pass is
  // what later passes may restore.
  StablePrefixCache cache;
  SoftwareRasterizer raster;
  Outcome outcome;
  for (size_t f = 0; f < frames.size(); ++f) {
    // Runs ahead of both paintings, so the cached and the straight picture read the same image
    // pixels.
    if (frames[f].before) frames[f].before();
    // Both surfaces get the same seed within a frame, so pixels that no draw touches still compare
    // equal.
    cached.Scribble(static_cast<std::uint32_t>(f + 1));
    raster.Begin(cached.s, kArea);
    // The cache's pass sits inside the rasterizer's: it begins after the rasterizer and ends
    // before it.
    cache.Begin(raster, cached.s, kArea);
    for (const Draw& d : frames[f].draws) cache.Submit(d);
    cache.End();
    raster.End();

    Surface straight;
    straight.Scribble(static_cast<std::uint32_t>(f + 1));
    SoftwareRasterizer direct;
    direct.Begin(straight.s, kArea);
    for (const Draw& d : frames[f].draws) PaintStraight(direct, d);
    direct.End();
    // The inner break leaves only the row, so the outer condition ends the search once a frame is
    // noted. It also keeps a later frame from replacing the first mismatch.
    for (int y = kArea.y; y < kArea.y + kArea.h && outcome.firstMismatchFrame < 0; ++y)
      for (int x = kArea.x; x < kArea.x + kArea.w; ++x)
        if (cached.At(x, y) != straight.At(x, y)) {
          outcome.firstMismatchFrame = static_cast<int>(f);
          break;
        }
  }
  outcome.restores = cache.Restores();
  return outcome;
}

// Each case pairs the pixel comparison with bounds on the restores. Without the lower bound a
// cache that never restored would pass, and the zero upper bounds show that unsuitable starts are
// not reused.
TEST(StablePrefixCache, EveryFrameMatchesDrawingStraightWhateverChanges) {
  SDL_Surface* boardPixels = Pattern(40);
  SDL_Surface* otherPixels = Pattern(200);
  SoftwareImage board(boardPixels), sprite(otherPixels);
  const SDL_Color bg{10, 20, 30, 255};

  struct Case {
    std::string name;
    std::function<std::vector<Frame>()> frames;
    std::uint64_t minRestores, maxRestores;
  };
  // Builds the four draws shared by the cases. Only the sprite's x varies, so the clear and the
  // two board quads form a start that can stay equal while the last draw moves.
  auto stable = [&](float spriteX) {
    return std::vector<Draw>{Clear(bg), Quad(board, 6, 4, 40, 30), Quad(board, 20, 20, 30, 20, {255, 255, 255, 200}),
                             Quad(sprite, spriteX, 10, 12, 12)};
  };
  const std::vector<Case> cases = {
      {"a moving sprite over a still start",
       [&] {
         std::vector<Frame> f;
         for (int i = 0; i < 8; ++i) f.push_back({stable(8.0f + 3.0f * static_cast<float>(i)), {}});
         return f;
       },
       5, 7},
      {"the board's tint changes once",
       [&] {
         std::vector<Frame> f;
         for (int i = 0; i < 8; ++i) {
           auto d = stable(10);
           // Frames 0 to 3 and 4 to 7 are two steady runs with different tints, so a start kept
           // from the first run is wrong for the second.
           if (i >= 4) d[1].color = {200, 255, 255, 255};
           f.push_back({d, {}});
         }
         return f;
       },
       3, 6},
      {"the board's pixels change under the same picture",
       [&] {
         // The draws are equal in all eight frames. Only the pixels behind the board's unchanged
         // address differ from frame 4 on, so comparing draws alone would miss the change.
         std::vector<Frame> f;
         for (int i = 0; i < 8; ++i)
           f.push_back({stable(10), i == 4 ? std::function<void()>([&] { board.Assign(otherPixels); }) : nullptr});
         return f;
       },
       3, 6},
      {"the clear colour changes",
       [&] {
         std::vector<Frame> f;
         for (int i = 0; i < 6; ++i) {
           auto d = stable(10);
           // The colour alternates, so no frame has the same first draw as the one before it and
           // nothing may be restored.
           if (i % 2) d[0].color = {90, 0, 0, 255};
           f.push_back({d, {}});
         }
         return f;
       },
       0, 0},
      {"a board that creeps by less than 1/16 pixel a frame, then jumps",
       [&] {
         std::vector<Frame> f;
         for (int i = 0; i < 8; ++i) {
           auto d = stable(10);
           // The shift grows from 0 to 0.05 over frames 0 to 5, staying below 1/16 (0.0625) in
           // total, then becomes 2.5 for the last two.
           const float shift = i < 6 ? 0.01f * static_cast<float>(i) : 2.5f;
           for (int v = 0; v < 4; ++v) d[1].vertices[v].x += shift;
           f.push_back({d, {}});
         }
         return f;
       },
       3, 5},
      {"a pass that ends before its kept start is over",
       [&] {
         std::vector<Frame> f;
         for (int i = 0; i < 4; ++i) f.push_back({stable(10), {}});
         // Frame 4 submits only the first two of the usual four draws, so the pass can end while
         // the cache still expects more.
         f.push_back({{Clear(bg), Quad(board, 6, 4, 40, 30)}, {}});
         f.push_back({stable(10), {}});
         return f;
       },
       1, 3},
      {"a pass that does not start with a clear of the whole area",
       [&] {
         std::vector<Frame> f;
         for (int i = 0; i < 5; ++i) {
           auto d = stable(10);
           // This clear is 30 wide instead of 56, so columns 34 to 59 are not cleared and show the
           // scribble, which differs each frame. A restored start would bring back old scribble
           // there.
           d[0] = Clear(bg, {4, 2, 30, 44});
           f.push_back({d, {}});
         }
         return f;
       },
       0, 0},
      {"a translucent first fill",
       [&] {
         std::vector<Frame> f;
         for (int i = 0; i < 5; ++i) {
           auto d = stable(10);
           d[0].color.a = 100;  // FillRect sets alpha too, but the cache must not count on it
           f.push_back({d, {}});
         }
         return f;
       },
       0, 0},
  };
  for (const Case& c : cases) {
    // Undoes the pixel swap made by an earlier case, so the order of the cases does not matter.
    board.Assign(boardPixels);
    const Outcome o = DrawFrames(c.frames());
    EXPECT_EQ(o.firstMismatchFrame, -1) << c.name;
    EXPECT_GE(o.restores, c.minRestores) << c.name;
    EXPECT_LE(o.restores, c.maxRestores) << c.name;
  }
  SDL_FreeSurface(boardPixels);
  SDL_FreeSurface(otherPixels);
}

// One cache serves all the passes while each pass gets a new rasterizer, so anything carried over
// comes from the cache. The draws stay the same and only the target changes.
TEST(StablePrefixCache, AKeptPictureIsNotCopiedIntoAnotherSurfaceOrArea) {
  SDL_Surface* pixels = Pattern(90);
  SoftwareImage board(pixels);
  const std::vector<Draw> draws = {Clear({0, 0, 0, 255}), Quad(board, 6, 4, 40, 30)};
  StablePrefixCache cache;
  Surface a, b;
  auto pass = [&](Surface& s, SDL_Rect area) {
    SoftwareRasterizer raster;
    raster.Begin(s.s, area);
    cache.Begin(raster, s.s, area);
    for (const Draw& d : draws) cache.Submit(d);
    cache.End();
    raster.End();
  };
  pass(a, kArea);
  pass(a, kArea);  // kept after the second identical pass
  pass(a, kArea);
  EXPECT_EQ(cache.Restores(), 1u);
  // The second surface has the same size, format and area, so only its identity can tell the cache
  // not to restore.
  pass(b, kArea);
  EXPECT_EQ(cache.Restores(), 1u);
  // The area now covers the whole surface, while the clear still fills only the smaller rectangle.
  pass(b, SDL_Rect{0, 0, kW, kH});
  EXPECT_EQ(cache.Restores(), 1u);
  SDL_FreeSurface(pixels);
}

}  // namespace
