/*
 * Draws polygons and rectangles on the CPU into small pixel buffers and compares the result pixel
 * by pixel with references worked out here in plain double arithmetic. A typical test builds a
 * source picture from a colour function, wraps it in an image with smaller levels, draws it into a
 * bordered buffer, then checks both the picture and the untouched border. The fill works between a
 * begin and an end on one surface, with the clip changeable in between. Later tests cover the
 * image's levels on their own, and the last ones run the same scene through the fill and through
 * SDL and compare the two frames. The reference helpers at the top are shared by nearly everything
 * below, so a change to one moves the expected values of many tests at once.
 */
#include "platform/render/software_rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/polygon_output.h"
#include "platform/render/render_device.h"
#include "platform/render/texture.h"
#include "tests/platform/render/offscreen_device.h"

namespace Platform {
namespace {

using Vertex = SoftwareRasterizer::Vertex;
using Polygon = std::vector<Vertex>;

// Lets a unique_ptr own an SDL surface. Where a test hands the surface on to a texture it calls
// release(), so this deleter no longer runs for it.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Keeps the low eight bits, so callers can pass a shifted word such as h >> 8 without masking it
// first.
std::uint8_t Byte(std::uint32_t v) { return static_cast<std::uint8_t>(v & 0xFFu); }

// An RGBA32 picture whose texel (x, y) is texel(x, y).
SurfacePtr Picture(int w, int h, const std::function<SDL_Color(int, int)>& texel) {
  // RGBA32 is SDL's name for the byte order R, G, B, A in memory on either endianness, which is
  // why the texels are written byte by byte below and not as packed words.
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  EXPECT_TRUE(s) << SDL_GetError();
  // A failed EXPECT does not leave the function, and ASSERT cannot be used in one that returns a
  // value, so the null pointer is handed back before the pixels are touched.
  if (!s) return s;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows lie pitch bytes apart, which may be more than w * 4, so the row offset comes from the
      // pitch and only the column offset from the texel size.
      auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      const SDL_Color c = texel(x, y);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  return s;
}

SurfacePtr SolidPicture(int w, int h, SDL_Color c) {
  return Picture(w, h, [c](int, int) { return c; });
}

// Reproducible texel colours unlike their neighbours, so a wrong texel or a wrong level shows.
SDL_Color Noise(int x, int y, std::uint32_t seed, bool opaque) {
  // Hashes the coordinates and the seed in unsigned arithmetic, where overflow wraps and is well
  // defined. The same arguments give the same colour, so tests call this again to get the expected
  // texel instead of keeping the picture. With opaque set, alpha is 255 and premultiplying leaves
  // the colours as they are.
  std::uint32_t h = (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u) ^
                    (seed * 83492791u);
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return SDL_Color{Byte(h), Byte(h >> 8), Byte(h >> 16), opaque ? std::uint8_t{255} : Byte(h >> 24)};
}

// Takes alpha first, unlike SDL_Color, which ends with it. The arguments must lie in 0..255:
// nothing is masked, so a larger or negative value would spill into the neighbouring channels.
std::uint32_t Argb(int a, int r, int g, int b) {
  return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
         (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

// The shift picks the channel of a packed pixel: 24 for alpha, 16 for red, 8 for green, 0 for
// blue.
int Channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFFu); }

// lround takes halves away from zero whatever the current rounding mode, so 127.5 becomes 128.
int RoundToInt(double v) { return static_cast<int>(std::lround(v)); }

// The premultiplied ARGB of a straight RGBA colour, each channel rounded to nearest.
std::uint32_t Premultiplied(SDL_Color c) {
  // The product is taken in whole numbers and divided once, so there is a single rounding: 200 at
  // alpha 128 is 25600 / 255 = 100.39, giving 100.
  auto mul = [&](int v) { return RoundToInt(v * c.a / 255.0); };
  return Argb(c.a, mul(c.r), mul(c.g), mul(c.b));
}

std::string Hex(std::uint32_t v) {
  std::ostringstream s;
  s << "0x" << std::hex << v;
  return s.str();
}

// Largest difference between the channels of two ARGB pixels.
int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  // Takes the maximum over the four channels and not their sum, so a tolerance of 1 lets each
  // channel be off by one: 0xFF102030 against 0xFF112131 is 1.
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) worst = std::max(worst, std::abs(Channel(a, shift) - Channel(b, shift)));
  return worst;
}

// The surface drawn into: a window of a larger buffer, whose border (the guard) must never change, so a
// write past any edge of the target shows.
class Target {
 public:
  // A stray write of exactly this value into the border would go unnoticed, since the check looks
  // for pixels that differ from it.
  static constexpr std::uint32_t kGuard = 0xDEADBEEFu;

  // Allocates the picture with a border of guard pixels on all four sides: a 12 x 12 target with
  // the default guard of 8 has a stride of 28 and a buffer of 28 x 28 pixels. The whole buffer
  // starts as guard value and the inner window is then painted with the background.
  Target(int w, int h, std::uint32_t background, Uint32 format = SDL_PIXELFORMAT_ARGB8888, int guard = 8)
      : _w(w), _h(h), _guard(guard), _stride(w + 2 * guard),
        _buffer(static_cast<size_t>(_stride) * static_cast<size_t>(h + 2 * guard), kGuard) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) At(x, y) = background;
    // The surface borrows the buffer's memory, starting at the inner window's first pixel. Its
    // pitch is the full stride in bytes, so stepping down a row jumps over the right border and
    // the next left one. The buffer must therefore not be resized while the surface exists.
    _surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(&At(0, 0), w, h, 32, _stride * 4, format));
    EXPECT_TRUE(_surface) << SDL_GetError();
  }
  // The surface points into this object's own buffer, so a copy would be left drawing into the
  // original's pixels. Declaring these also rules out moving.
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  SDL_Surface* Surface() const { return _surface.get(); }
  int Width() const { return _w; }
  int Height() const { return _h; }
  SDL_Rect Whole() const { return SDL_Rect{0, 0, _w, _h}; }
  // Pixel of the target; coordinates may reach into the guard.
  std::uint32_t& At(int x, int y) { return _buffer[Index(x, y)]; }
  std::uint32_t At(int x, int y) const { return _buffer[Index(x, y)]; }

  // Guard pixels that are no longer the guard value.
  int GuardChanges() const {
    // Walks the enlarged rectangle, from -guard to size + guard, and skips the inner window.
    // Writes that land beyond the border are outside what this can see.
    int changed = 0;
    for (int y = -_guard; y < _h + _guard; ++y)
      for (int x = -_guard; x < _w + _guard; ++x)
        if ((x < 0 || y < 0 || x >= _w || y >= _h) && At(x, y) != kGuard) ++changed;
    return changed;
  }
  // The target's pixels, rows top to bottom.
  std::vector<std::uint32_t> Pixels() const {
    // Leaves the border out, so two targets of equal size can be compared as plain vectors,
    // whatever their guards hold.
    std::vector<std::uint32_t> out;
    for (int y = 0; y < _h; ++y)
      for (int x = 0; x < _w; ++x) out.push_back(At(x, y));
    return out;
  }

 private:
  // Shifts both coordinates by the guard before flattening them, so -guard is the lowest valid
  // value. With a 12 wide target and a guard of 8, (0, 0) is (0 + 8) * 28 + 0 + 8 = 232. The range
  // is not checked.
  size_t Index(int x, int y) const { return static_cast<size_t>((y + _guard) * _stride + x + _guard); }

  // The declaration order matters. Members are initialised in this order, so the stride must come
  // after the width and guard it is computed from, and before the buffer it sizes. The surface is
  // declared last and so is destroyed before the memory it points into.
  int _w, _h, _guard, _stride;
  std::vector<std::uint32_t> _buffer;
  SurfacePtr _surface;
};

// Fills `polygon` into `target` cut to `clip`.
void Draw(Target& target, SoftwareImage& image, const Polygon& polygon, SDL_Color color, const SDL_Rect& clip) {
  // The ASSERT below returns from this helper and not from the test that called it. Begin has to
  // succeed for an empty or outlying clip too, because the clipping tests come through here with
  // such rectangles. An empty polygon arrives as a count of 0 with a pointer that may be null.
  SoftwareRasterizer raster;
  ASSERT_TRUE(raster.Begin(target.Surface(), clip));
  raster.FillPolygon(image, polygon.data(), static_cast<int>(polygon.size()), color);
  raster.End();
}

void Draw(Target& target, SoftwareImage& image, const Polygon& polygon, SDL_Color color) {
  Draw(target, image, polygon, color, target.Whole());
}

SoftwareImage& WhiteImage() {
  // Built on first use and then shared by the tests. The surface is a temporary that is freed when
  // this statement ends, so the image has to keep its own pixels. With a single white texel, any
  // texture coordinate gives white and the drawn colour is the tint alone.
  static SoftwareImage white(SolidPicture(1, 1, SDL_Color{255, 255, 255, 255}).get());
  return white;
}

// An axis-aligned quad, corners clockwise from the top left, with the texture rectangle u0..u1, v0..v1.
Polygon Quad(float x0, float y0, float x1, float y1, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
  // The order is clockwise because y grows downwards. Passing u0 greater than u1, or v0 greater
  // than v1, mirrors the texture without changing the outline or the winding.
  return {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
}

// Whether the centre of pixel (px, py) is covered by the convex polygon: inside it, or on a left edge (the
// inside lies to its right) or a top edge (horizontal, the inside below). Computed in doubles, exactly for
// the coordinates the tests use.
bool CentreCovered(const Polygon& polygon, int px, int py) {
  // Tests the centre against each edge's line with a cross product. For Quad(0.5, 0.5, 4.5, 3.5),
  // the centre of pixel (0, 0) lies on the left and top edges and counts, while that of (4, 0)
  // lies on the right edge and does not, leaving 4 x 3 = 12 pixels.
  const double cx = px + 0.5, cy = py + 0.5;
  const size_t n = polygon.size();
  // The shoelace sum, twice the signed area. Its sign gives the winding and zero means there is no
  // inside. An infinite or NaN coordinate makes the sum non-finite, so such polygons are refused
  // below.
  double area = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vertex& a = polygon[i];
    const Vertex& b = polygon[(i + 1) % n];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  if (n < 3 || area == 0 || !std::isfinite(area)) return false;
  // Multiplying by the winding's sign makes the edge value positive on the inside for either
  // vertex order.
  const double side = area > 0 ? 1 : -1;
  for (size_t i = 0; i < n; ++i) {
    const Vertex& a = polygon[i];
    const Vertex& b = polygon[(i + 1) % n];
    const double ex = static_cast<double>(b.x) - a.x, ey = static_cast<double>(b.y) - a.y;
    // An edge between two equal vertices has no direction. Without this it would give w = 0 for
    // any centre, be neither left nor top, and reject the whole polygon.
    if (ex == 0 && ey == 0) continue;
    const double w = (ex * (cy - a.y) - ey * (cx - a.x)) * side;
    if (w < 0) return false;
    // The centre is exactly on the edge's line, so ownership is settled by which way the inside
    // lies. Of two polygons meeting along an edge the normals are opposite, so exactly one of them
    // takes the pixel.
    if (w == 0) {
      const double nx = -ey * side, ny = ex * side;  // towards the inside
      const bool left = nx > 0, top = nx == 0 && ny > 0;
      if (!left && !top) return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------------
// Coverage

// A regular polygon of `count` vertices round (cx, cy).
Polygon RegularPolygon(int count, double cx, double cy, double radius) {
  Polygon out;
  for (int i = 0; i < count; ++i) {
    // Angles grow clockwise on a screen whose y points down. The extra 0.1 radian turns the whole
    // polygon, so the first vertex is not level with the centre.
    const double a = 2 * 3.14159265358979 * i / count + 0.1;
    out.push_back({static_cast<float>(cx + radius * std::cos(a)), static_cast<float>(cy + radius * std::sin(a)), 0, 0});
  }
  return out;
}

// Compares the fill with CentreCovered at each pixel. Where the count can be told by hand it is
// given as well, so a mistake in the reference cannot hide. For the rectangle off centres, 1.2 to
// 7.9 holds the centres 1.5 to 7.5, seven of them, and 2.7 to 6.1 holds 3.5, 4.5 and 5.5.
TEST(SoftwareRasterizer, CoversPixelCentresLeftAndTopEdgesIncluded) {
  struct Case {
    const char* name;
    Polygon polygon;
    int expectedPixels;  // a check on the reference itself
  };
  const Case cases[] = {
      {"as many vertices as allowed", RegularPolygon(SoftwareRasterizer::kMaxVertices, 6.1, 5.8, 5.3), -1},
      // Edges through pixel centres: the left and top rows count, the right and bottom ones do not.
      {"rectangle on centres", Quad(0.5f, 0.5f, 4.5f, 3.5f), 12},
      {"rectangle off centres", Quad(1.2f, 2.7f, 7.9f, 6.1f), 7 * 3},
      {"sliver between centres", Quad(2.6f, 1.0f, 3.4f, 8.0f), 0},
      {"one pixel", Quad(3.0f, 3.0f, 4.0f, 4.0f), 1},
      {"triangle, slanted edges through centres", {{0.5f, 0.5f, 0, 0}, {8.5f, 4.5f, 0, 0}, {0.5f, 8.5f, 0, 0}}, -1},
      {"apex on a centre", {{4.5f, 0.5f, 0, 0}, {8.5f, 4.5f, 0, 0}, {0.5f, 4.5f, 0, 0}}, -1},
      {"upside-down apex on a centre", {{0.5f, 1.5f, 0, 0}, {8.5f, 1.5f, 0, 0}, {4.5f, 5.5f, 0, 0}}, -1},
      {"general triangle", {{1.3f, 0.7f, 0, 0}, {9.8f, 3.1f, 0, 0}, {4.2f, 9.6f, 0, 0}}, -1},
      {"pentagon", {{5.0f, 0.3f, 0, 0}, {9.7f, 3.9f, 0, 0}, {8.1f, 9.2f, 0, 0}, {1.6f, 8.8f, 0, 0}, {0.4f, 3.2f, 0, 0}}, -1},
      {"diamond with vertices on centres", {{5.5f, 0.5f, 0, 0}, {10.5f, 5.5f, 0, 0}, {5.5f, 10.5f, 0, 0}, {0.5f, 5.5f, 0, 0}}, -1},
  };
  const std::uint32_t background = Argb(255, 0, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Target target(12, 12, background);
    Draw(target, WhiteImage(), c.polygon, SDL_Color{255, 255, 255, 255});
    int covered = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool expected = CentreCovered(c.polygon, x, y);
        covered += expected ? 1 : 0;
        EXPECT_EQ(target.At(x, y), expected ? 0xFFFFFFFFu : background) << "pixel " << x << "," << y;
      }
    // A count of -1 marks the shapes that have no hand-worked total, where the pixel comparison
    // stands alone.
    if (c.expectedPixels >= 0) {
      EXPECT_EQ(covered, c.expectedPixels);
    }
    EXPECT_EQ(target.GuardChanges(), 0);
  }
}

// Polygons of a mesh share edges; drawn translucent, a pixel filled twice would be lighter.
TEST(SoftwareRasterizer, PolygonsSharingEdgesFillEachPixelOnce) {
  struct Mesh {
    const char* name;
    std::vector<Polygon> pieces;
  };
  std::vector<Mesh> meshes = {
      {"square split on the falling diagonal",
       {{{0.5f, 0.5f, 0, 0}, {8.5f, 0.5f, 0, 0}, {8.5f, 8.5f, 0, 0}},
        {{0.5f, 0.5f, 0, 0}, {8.5f, 8.5f, 0, 0}, {0.5f, 8.5f, 0, 0}}}},
      {"square split on the rising diagonal",
       {{{0.5f, 0.5f, 0, 0}, {8.5f, 0.5f, 0, 0}, {0.5f, 8.5f, 0, 0}},
        {{8.5f, 0.5f, 0, 0}, {8.5f, 8.5f, 0, 0}, {0.5f, 8.5f, 0, 0}}}},
      {"off-grid square split in two triangles",
       {{{1.3f, 0.6f, 0, 0}, {10.2f, 1.1f, 0, 0}, {9.7f, 10.4f, 0, 0}},
        {{1.3f, 0.6f, 0, 0}, {9.7f, 10.4f, 0, 0}, {0.8f, 9.9f, 0, 0}}}},
      {"quads side by side on a column of centres", {Quad(0.5f, 1.0f, 4.5f, 9.0f), Quad(4.5f, 1.0f, 9.3f, 9.0f)}},
      {"quads one above the other on a row of centres", {Quad(1.0f, 0.5f, 9.0f, 4.5f), Quad(1.0f, 4.5f, 9.0f, 10.2f)}},
      {"quads sharing a slanted edge",
       {{{1, 1, 0, 0}, {5.2f, 1, 0, 0}, {3.7f, 9, 0, 0}, {1, 9, 0, 0}},
        {{5.2f, 1, 0, 0}, {10, 1, 0, 0}, {10, 9, 0, 0}, {3.7f, 9, 0, 0}}}},
  };
  {  // A hexagon as a fan of triangles round a centre on a pixel centre.
    // Six triangles meet at (5.5, 5.5), the exact centre of pixel (5, 5), so several edges and a
    // vertex of each compete for that one pixel. Corner 6 has gone a full turn and comes back to
    // corner 0, closing the fan.
    Mesh fan{"fan round a pixel centre", {}};
    for (int i = 0; i < 6; ++i) {
      auto corner = [](int k) {
        const double a = k * 3.14159265358979 / 3 + 0.2;
        return Vertex{static_cast<float>(5.5 + 4.7 * std::cos(a)), static_cast<float>(5.5 + 4.7 * std::sin(a)), 0, 0};
      };
      fan.pieces.push_back({Vertex{5.5f, 5.5f, 0, 0}, corner(i), corner(i + 1)});
    }
    meshes.push_back(fan);
  }
  {  // A board in perspective: rows of trapezoids whose corners are shared with their neighbours.
    // A corner depends only on its grid indices, so the quads that share it get bit-identical
    // coordinates; a jitter drawn anew per quad would open gaps or overlaps. The jitter is at most
    // 0.3 pixels either way, so the largest x is 0.7 + 2.9 * 4 + 0.3 = 12.6, still within the 13
    // pixel target.
    Mesh board{"grid of uneven quads", {}};
    auto point = [](int i, int j) {
      const float jx = static_cast<float>(Noise(i, j, 7, true).r) / 255.0f - 0.5f;
      const float jy = static_cast<float>(Noise(i, j, 8, true).g) / 255.0f - 0.5f;
      return Vertex{0.7f + 2.9f * static_cast<float>(j) + 0.6f * jx, 0.4f + 2.7f * static_cast<float>(i) + 0.6f * jy, 0, 0};
    };
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) board.pieces.push_back({point(i, j), point(i, j + 1), point(i + 1, j + 1), point(i + 1, j)});
    meshes.push_back(board);
  }

  const std::uint32_t background = Argb(255, 0, 0, 0);
  // White at half alpha over black: once gives 128, twice 192.
  auto timesFilled = [](std::uint32_t pixel) {
    // The red channel tells the number of fills. White at alpha 128 over black gives 128, and a
    // second fill gives 128 + 128 * 127 / 255 = 191.75, rounded to 192. Any other value maps to
    // 99, which can match no expected count.
    switch (Channel(pixel, 16)) {
      case 0: return 0;
      case 128: return 1;
      case 192: return 2;
      default: return 99;
    }
  };
  for (const Mesh& mesh : meshes) {
    SCOPED_TRACE(mesh.name);
    Target target(13, 13, background);
    SoftwareRasterizer raster;
    // The pieces are filled within one Begin and End, so they blend over one another's results the
    // way a mesh drawn in one go would.
    ASSERT_TRUE(raster.Begin(target.Surface(), target.Whole()));
    for (const Polygon& piece : mesh.pieces)
      raster.FillPolygon(WhiteImage(), piece.data(), static_cast<int>(piece.size()), SDL_Color{255, 255, 255, 128});
    raster.End();
    int filled = 0;
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 13; ++x) {
        // The reference is summed over the pieces. A sum above 1 means the mesh in the table
        // overlaps itself, which is a mistake in the test data and stops the test before the fill
        // gets blamed.
        int expected = 0;
        for (const Polygon& piece : mesh.pieces) expected += CentreCovered(piece, x, y) ? 1 : 0;
        ASSERT_LE(expected, 1) << "the mesh's pieces overlap at " << x << "," << y;
        filled += expected;
        EXPECT_EQ(timesFilled(target.At(x, y)), expected) << "pixel " << x << "," << y << " is " << Hex(target.At(x, y));
      }
    // Guards against a mesh that covers next to nothing, for which the comparisons above would
    // pass without testing much.
    EXPECT_GT(filled, 20);
    EXPECT_EQ(target.GuardChanges(), 0);
  }
}

// Redraws each polygon from each starting vertex in both directions and demands identical pixels,
// with no tolerance. Setup that depends on which vertex comes first, such as texture gradients
// taken from the first three, would show up as differences in rounding.
TEST(SoftwareRasterizer, WindingAndFirstVertexDoNotChangeThePicture) {
  SurfacePtr picture = Picture(16, 16, [](int x, int y) { return Noise(x, y, 3, false); });
  SoftwareImage image(picture.get());
  const std::vector<Polygon> polygons = {
      {{5.0f, 0.3f, 0.5f, 0.0f}, {19.7f, 6.9f, 1.0f, 0.4f}, {15.1f, 19.2f, 0.8f, 1.0f},
       {2.6f, 17.8f, 0.1f, 0.9f}, {0.4f, 5.2f, 0.0f, 0.3f}},
      {{0.5f, 0.5f, 0, 0}, {16.5f, 8.5f, 1, 0.5f}, {0.5f, 16.5f, 0, 1}},
      Quad(2.0f, 3.0f, 18.0f, 15.0f),
  };
  for (size_t p = 0; p < polygons.size(); ++p) {
    SCOPED_TRACE("polygon " + std::to_string(p));
    const Polygon& original = polygons[p];
    Target reference(20, 20, Argb(255, 30, 60, 90));
    Draw(reference, image, original, SDL_Color{200, 180, 255, 230});
    // Makes sure the reference differs from a blank target; otherwise a fill that draws nothing
    // would agree with itself in all the turns below.
    ASSERT_NE(reference.Pixels(), Target(20, 20, Argb(255, 30, 60, 90)).Pixels());
    for (int reversed = 0; reversed < 2; ++reversed)
      for (size_t first = 0; first < original.size(); ++first) {
        Polygon turned;
        for (size_t k = 0; k < original.size(); ++k) {
          // Adding the size before subtracting k keeps the unsigned index from wrapping below
          // zero. With four vertices and first = 1, the reversed order is 1, 0, 3, 2 and the
          // forward order 1, 2, 3, 0.
          const size_t i = reversed ? (first + original.size() - k) % original.size() : (first + k) % original.size();
          turned.push_back(original[i]);
        }
        Target target(20, 20, Argb(255, 30, 60, 90));
        Draw(target, image, turned, SDL_Color{200, 180, 255, 230});
        EXPECT_EQ(target.Pixels(), reference.Pixels()) << (reversed ? "reversed" : "same winding") << ", from vertex " << first;
      }
  }
}

// Inputs with no area, with a coordinate that is not finite, or with a vertex count out of range
// must leave the target as it was. The NaN texture coordinate sits on a triangle whose corners are
// all fine, so checking positions is not enough. A polygon one vertex over the limit is dropped
// whole and not cut down to the limit.
TEST(SoftwareRasterizer, DegeneratePolygonsDrawNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Polygon tooMany = RegularPolygon(SoftwareRasterizer::kMaxVertices + 1, 6, 6, 5);
  struct Case {
    const char* name;
    Polygon polygon;
  };
  const Case cases[] = {
      {"no vertex", {}},
      {"one vertex", {{3, 3, 0, 0}}},
      {"two vertices", {{1, 1, 0, 0}, {9, 9, 0, 0}}},
      {"collinear", {{1, 1, 0, 0}, {5, 5, 0, 0}, {10, 10, 0, 0}}},
      {"collinear quad", {{1, 2, 0, 0}, {4, 5, 0, 0}, {10, 11, 0, 0}, {7, 8, 0, 0}}},
      {"one point", {{4.5f, 4.5f, 0, 0}, {4.5f, 4.5f, 0, 0}, {4.5f, 4.5f, 0, 0}}},
      {"flat", {{1, 4.5f, 0, 0}, {10, 4.5f, 0, 0}, {6, 4.5f, 0, 0}}},
      {"NaN x", {{nan, 1, 0, 0}, {10, 1, 0, 0}, {10, 10, 0, 0}}},
      {"NaN y", {{1, 1, 0, 0}, {10, nan, 0, 0}, {10, 10, 0, 0}}},
      {"NaN texture coordinate", {{1, 1, 0, 0}, {10, 1, nan, 0}, {10, 10, 1, 1}}},
      {"infinite x", {{1, 1, 0, 0}, {inf, 1, 0, 0}, {10, 10, 0, 0}}},
      {"infinite y", {{1, -inf, 0, 0}, {10, 1, 0, 0}, {10, 10, 0, 0}}},
      {"more vertices than allowed", tooMany},
  };
  const std::uint32_t background = Argb(255, 1, 2, 3);
  const std::vector<std::uint32_t> untouched = Target(12, 12, background).Pixels();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Target target(12, 12, background);
    Draw(target, WhiteImage(), c.polygon, SDL_Color{255, 255, 255, 255});
    EXPECT_EQ(target.Pixels(), untouched);
    EXPECT_EQ(target.GuardChanges(), 0);
  }
  // Nothing to draw with: an empty picture, a colour of alpha 0.
  Target target(12, 12, background);
  // A default-made image has no levels, so the fill has to turn it away before it asks for one.
  SoftwareImage empty;
  Draw(target, empty, Quad(0, 0, 12, 12), SDL_Color{255, 255, 255, 255});
  Draw(target, WhiteImage(), Quad(0, 0, 12, 12), SDL_Color{255, 0, 0, 0});
  EXPECT_EQ(target.Pixels(), untouched);
}

// ---------------------------------------------------------------------------------------------------------
// Clipping

TEST(SoftwareRasterizer, DrawsOnlyInsideTheClipAndTheTarget) {
  // 1e10 is far beyond a 32-bit int, which ends near 2.1e9. Edge positions have to be cut to the
  // clip while they are still in a wider type, since converting such a float straight to int is
  // undefined.
  const float far = 1e10f;
  struct Shape {
    const char* name;
    Polygon polygon;
  };
  const Shape shapes[] = {
      {"over everything", Quad(-100, -100, 300, 300)},
      {"across the top-left corner", {{-7.3f, -5.1f, 0, 0}, {9.6f, -2.2f, 0, 0}, {-1.4f, 11.8f, 0, 0}}},
      {"across the bottom-right corner", {{12.2f, 9.7f, 0, 0}, {31.0f, 14.5f, 0, 0}, {15.3f, 27.9f, 0, 0}}},
      {"left of the target", Quad(-30, 2, -0.6f, 12)},
      {"below the target", Quad(2, 16.6f, 12, 40)},
      {"inside the target, outside the clip", Quad(0.2f, 0.2f, 2.4f, 15.8f)},
      {"band reaching far left and right", Quad(-far, 2.2f, far, 6.8f)},
      {"triangle reaching far down", {{2.3f, 1.2f, 0, 0}, {9.7f, 1.2f, 0, 0}, {6.1f, far, 0, 0}}},
      {"triangle reaching far up", {{2.3f, 14.2f, 0, 0}, {6.1f, -far, 0, 0}, {9.7f, 14.2f, 0, 0}}},
  };
  // In order: inside the target, larger than it, a strip along the right edge, zero width, and
  // wholly outside. The last two must draw nothing, yet Begin still reports success for them.
  const SDL_Rect clips[] = {{3, 2, 12, 10}, {-5, -5, 40, 40}, {15, 0, 5, 16}, {5, 5, 0, 5}, {-9, -9, 4, 4}};
  const std::uint32_t background = Argb(255, 0, 0, 0);
  for (const SDL_Rect& clip : clips)
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(std::string(shape.name) + ", clip " + std::to_string(clip.x) + "," + std::to_string(clip.y) + " " +
                   std::to_string(clip.w) + "x" + std::to_string(clip.h));
      Target target(20, 16, background);
      Draw(target, WhiteImage(), shape.polygon, SDL_Color{255, 255, 255, 255}, clip);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) {
          // The clip is half open like the target itself: x + w is the first column outside. With
          // zero width no x passes both tests, so an empty clip needs no case of its own.
          const bool inClip = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
          const bool expected = inClip && CentreCovered(shape.polygon, x, y);
          EXPECT_EQ(target.At(x, y), expected ? 0xFFFFFFFFu : background) << "pixel " << x << "," << y;
        }
      EXPECT_EQ(target.GuardChanges(), 0);
    }
}

TEST(SoftwareRasterizer, SetClipChangesTheAreaDrawn) {
  const std::uint32_t background = Argb(255, 0, 0, 0);
  Target target(16, 12, background);
  SoftwareRasterizer raster;
  ASSERT_TRUE(raster.Begin(target.Surface(), SDL_Rect{0, 0, 8, 12}));
  const Polygon all = Quad(-5, -5, 30, 30);
  raster.FillPolygon(WhiteImage(), all.data(), 4, SDL_Color{255, 0, 0, 255});
  // A new clip replaces the old one and is not intersected with it. This one spans columns 6 to
  // 12, while the first ended at 7, and the green is expected across the full width.
  raster.SetClip(SDL_Rect{6, 3, 7, 4});
  raster.FillPolygon(WhiteImage(), all.data(), 4, SDL_Color{0, 255, 0, 255});
  raster.SetClip(SDL_Rect{14, 9, 10, 10});  // reaching past the target
  // The rectangle obeys the current clip just as polygons do. The clip is itself cut to the 16 x
  // 12 target, which leaves columns 14 and 15 of rows 9 to 11, six pixels.
  raster.FillRect(SDL_Rect{0, 0, 16, 12}, SDL_Color{0, 0, 255, 255});
  raster.End();
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      // The three checks follow the drawing order, so a later fill overrides an earlier one where
      // their areas overlap.
      std::uint32_t expected = background;
      if (x < 8) expected = Argb(255, 255, 0, 0);
      if (x >= 6 && x < 13 && y >= 3 && y < 7) expected = Argb(255, 0, 255, 0);
      if (x >= 14 && y >= 9) expected = Argb(255, 0, 0, 255);
      EXPECT_EQ(target.At(x, y), expected) << "pixel " << x << "," << y;
    }
  EXPECT_EQ(target.GuardChanges(), 0);
}

// The rectangle fill stores the colour as given: no blending with the background and no
// premultiplying. Alpha 40 ends up in the target beside the plain 10, 20, 30, where a blend would
// have mixed in the grey.
TEST(SoftwareRasterizer, FillRectSetsTheClippedRectangleAlphaIncluded) {
  struct Case {
    SDL_Rect rect, clip;
  };
  const Case cases[] = {
      {{2, 3, 5, 4}, {0, 0, 16, 12}},     // inside
      {{-3, -2, 6, 5}, {0, 0, 16, 12}},   // over the top-left corner of the target
      {{10, 8, 20, 20}, {0, 0, 16, 12}},  // over the bottom-right corner
      {{0, 0, 16, 12}, {4, 2, 5, 6}},     // cut to the clip
      {{5, 5, 8, 8}, {-4, -4, 40, 40}},   // a clip larger than the target
      {{3, 3, 0, 4}, {0, 0, 16, 12}},     // empty
      {{3, 3, 4, -2}, {0, 0, 16, 12}},    // negative height
      {{20, 2, 4, 4}, {0, 0, 16, 12}},    // outside the target
      {{0, 0, 16, 12}, {8, 8, 0, 3}},     // empty clip
  };
  const std::uint32_t background = Argb(255, 128, 128, 128);
  const SDL_Color color{10, 20, 30, 40};
  for (const Case& c : cases) {
    SCOPED_TRACE("rect " + std::to_string(c.rect.x) + "," + std::to_string(c.rect.y) + " " + std::to_string(c.rect.w) +
                 "x" + std::to_string(c.rect.h) + ", clip " + std::to_string(c.clip.x) + "," + std::to_string(c.clip.y) +
                 " " + std::to_string(c.clip.w) + "x" + std::to_string(c.clip.h));
    Target target(16, 12, background);
    SoftwareRasterizer raster;
    ASSERT_TRUE(raster.Begin(target.Surface(), c.clip));
    raster.FillRect(c.rect, color);
    raster.End();
    std::uint64_t expectedCount = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        // Negative sizes need no special care here: with y = 3 and h = -2 a row would have to be
        // at least 3 and below 1, so none qualifies.
        auto inside = [x, y](const SDL_Rect& r) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; };
        const bool set = inside(c.rect) && inside(c.clip);
        expectedCount += set ? 1 : 0;
        EXPECT_EQ(target.At(x, y), set ? Argb(40, 10, 20, 30) : background) << "pixel " << x << "," << y;
      }
    // The count covers pixels really written, after both cuts. The rectangle at (-3, -2) of size 6
    // x 5 counts 3 x 3 = 9, and an empty or negative one must count 0 and not wrap the unsigned
    // total.
    EXPECT_EQ(raster.PixelsFilled(), expectedCount);
    EXPECT_EQ(target.GuardChanges(), 0);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Texturing

TEST(SoftwareRasterizer, NearestSamplingAtOneToOneCopiesTheTexels) {
  // These are constexpr, which is what lets the lambdas in the table use them without capturing
  // anything.
  constexpr int kW = 7, kH = 5;
  SurfacePtr picture = Picture(kW, kH, [](int x, int y) { return Noise(x, y, 11, true); });
  SoftwareImage image(picture.get());
  struct Case {
    const char* name;
    int x, y, w, h;           // where the quad lands
    float u0, v0, u1, v1;     // the part of the texture on it
    std::function<int(int)> texelX, texelY;  // texel seen at quad pixel x, y
  };
  const Case cases[] = {
      {"at the origin", 0, 0, kW, kH, 0, 0, 1, 1, [](int x) { return x; }, [](int y) { return y; }},
      {"elsewhere", 4, 3, kW, kH, 0, 0, 1, 1, [](int x) { return x; }, [](int y) { return y; }},
      {"mirrored", 2, 1, kW, kH, 1, 0, 0, 1, [](int x) { return kW - 1 - x; }, [](int y) { return y; }},
      {"upside down", 2, 1, kW, kH, 0, 1, 1, 0, [](int x) { return x; }, [](int y) { return kH - 1 - y; }},
      {"part of the texture", 5, 2, 3, 2, 2.0f / kW, 1.0f / kH, 5.0f / kW, 3.0f / kH,
       [](int x) { return x + 2; }, [](int y) { return y + 1; }},
  };
  const std::uint32_t background = Argb(255, 9, 9, 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Target target(14, 10, background);
    Draw(target, image,
         Quad(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.x + c.w),
              static_cast<float>(c.y + c.h), c.u0, c.v0, c.u1, c.v1),
         SDL_Color{255, 255, 255, 255});
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 14; ++x) {
        const bool inQuad = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
        // At one texel to a pixel the pixel centres fall on texel centres, so equality can be
        // exact. For the partial case u starts at 2/7, so the first pixel's centre is at texel
        // position 2.5 and shows texel 2; mirrored, it is at 6.5 and shows texel 6.
        const std::uint32_t expected =
            inQuad ? Premultiplied(Noise(c.texelX(x - c.x), c.texelY(y - c.y), 11, true)) : background;
        EXPECT_EQ(target.At(x, y), expected) << "pixel " << x << "," << y;
      }
  }
}

// Coordinates past an end repeat the edge texel and do not wrap. With u from -1 to 2 over 12
// pixels of a 4 texel picture, pixels 0 to 3 show texel 0, the next four show 0 to 3, and the last
// four show 3. For the 512 wide picture, texel 511 in 16.16 is 33488896, while a float holds whole
// numbers exactly up to 16777216.
TEST(SoftwareRasterizer, TextureCoordinatesOutsideTheTextureClampToItsEdge) {
  struct Case {
    const char* name;
    int pictureW, pictureH;
    int w, h;  // quad size in pixels, at the origin
    float u0, v0, u1, v1;
  };
  // Each maps about a texel to a pixel, so the full-size picture is drawn.
  const Case cases[] = {
      {"beyond both ends across", 4, 3, 12, 3, -1, 0, 2, 1},
      {"beyond both ends down", 4, 3, 4, 9, 0, -1, 1, 2},
      {"beyond the right end", 4, 3, 6, 3, 0.25f, 0, 1.75f, 1},
      {"before the left end", 4, 3, 6, 3, -0.75f, 0, 0.75f, 1},
      // Wide enough that a texel's 16.16 position is past what a float holds exactly.
      {"wide picture, right of its end", 512, 2, 8, 2, 1.0f, 0, 1.01f, 1},
      {"tall picture, below its end", 2, 512, 2, 8, 0, 1.0f, 1, 1.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto texel = [](int x, int y) { return Noise(x, y, 5, true); };
    SurfacePtr picture = Picture(c.pictureW, c.pictureH, texel);
    SoftwareImage image(picture.get());
    Target target(12, 9, Argb(255, 0, 0, 0));
    Draw(target, image,
         Quad(0, 0, static_cast<float>(c.w), static_cast<float>(c.h), c.u0, c.v0, c.u1, c.v1),
         SDL_Color{255, 255, 255, 255});
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        // Where the pixel centre falls in the texture, held to its edge texels.
        const double u = c.u0 + (static_cast<double>(c.u1) - c.u0) * (x + 0.5) / c.w;
        const double v = c.v0 + (static_cast<double>(c.v1) - c.v0) * (y + 0.5) / c.h;
        // The position is floored first and clamped afterwards: pixel 0 of the first case has u =
        // -0.875, which is texel position -3.5, floored to -4 and held to 0.
        const int tx = std::clamp(static_cast<int>(std::floor(u * c.pictureW)), 0, c.pictureW - 1);
        const int ty = std::clamp(static_cast<int>(std::floor(v * c.pictureH)), 0, c.pictureH - 1);
        EXPECT_EQ(target.At(x, y), Premultiplied(texel(tx, ty)))
            << "pixel " << x << "," << y << " should show texel " << tx << "," << ty;
      }
    EXPECT_EQ(target.GuardChanges(), 0);
  }
}

// The average of the size x size block of texels from (x0, y0), premultiplied, in 0..255.
std::uint32_t BlockAverage(int x0, int y0, int size, const std::function<SDL_Color(int, int)>& texel) {
  // Weights each colour by its alpha before averaging, so clear texels add no colour. Two opaque
  // red and two fully transparent green texels give alpha 128, red 128 and green 0. The sums stay
  // in doubles and are rounded once at the end.
  double a = 0, r = 0, g = 0, b = 0;
  for (int y = y0; y < y0 + size; ++y)
    for (int x = x0; x < x0 + size; ++x) {
      const SDL_Color c = texel(x, y);
      a += c.a;
      r += c.r * c.a / 255.0;
      g += c.g * c.a / 255.0;
      b += c.b * c.a / 255.0;
    }
  const double n = size * size;
  return Argb(RoundToInt(a / n), RoundToInt(r / n), RoundToInt(g / n), RoundToInt(b / n));
}

// Draws a 16 texel picture at smaller sizes and checks which level the texels come from. The cases
// fit the log2 of texels per pixel, rounded down: 11 pixels means 1.45 texels each and stays at
// level 0, while 6 pixels means 2.67 and takes level 1.
TEST(SoftwareRasterizer, MinifiedPolygonsSampleTheLevelOfTheirSize) {
  constexpr int kSize = 16;
  auto texel = [](int x, int y) { return Noise(x, y, 21, true); };
  struct Case {
    int quad;      // square size in pixels
    int level;     // the level whose texels are about a pixel apart
    float offset;  // of the square from the origin
  };
  // Sizes that do not divide the picture's are placed off the pixel grid, so a pixel centre never lands
  // near a texel boundary, where float rounding could pick either texel.
  const Case cases[] = {{16, 0, 0}, {8, 1, 0},    {4, 2, 0},    {2, 3, 0},    {1, 4, 0},   {16, 0, 0.1f},
                        {11, 0, 0.1f}, {8, 1, 0.1f}, {6, 1, 0.1f}, {4, 2, 0.1f}, {3, 2, 0.1f}, {2, 3, 0.1f}};
  for (const Case& c : cases) {
    const float offset = c.offset;
    SCOPED_TRACE("a " + std::to_string(kSize) + " texel picture on " + std::to_string(c.quad) + " pixels from " +
                 std::to_string(offset));
    SurfacePtr picture = Picture(kSize, kSize, texel);
    SoftwareImage image(picture.get());
    Target target(kSize, kSize, Argb(255, 0, 0, 0));
    const float end = offset + static_cast<float>(c.quad);
    Draw(target, image, Quad(offset, offset, end, end), SDL_Color{255, 255, 255, 255});
    const int levelSize = kSize >> c.level, block = 1 << c.level;
    for (int y = 0; y < c.quad; ++y)
      for (int x = 0; x < c.quad; ++x) {
        // Maps the pixel centre into the level and back to a block of the full picture. On 6
        // pixels at level 1, pixel 3 gives (3.5 - 0.1) * 8 / 6 = 4.53, so level texel 4, which
        // averages picture texels 8 and 9 in that direction.
        const int tx = static_cast<int>(std::floor((x + 0.5 - offset) * levelSize / c.quad));
        const int ty = static_cast<int>(std::floor((y + 0.5 - offset) * levelSize / c.quad));
        const std::uint32_t expected = BlockAverage(tx * block, ty * block, block, texel);
        // One step of difference is let through because the reference rounds once, straight from
        // the full picture, while a level made from a smaller, already rounded one rounds more
        // often.
        EXPECT_LE(ChannelDistance(target.At(x, y), expected), 1)
            << "pixel " << x << "," << y << " is " << Hex(target.At(x, y)) << ", texel " << tx << "," << ty
            << " of level " << c.level << " is " << Hex(expected);
      }
  }
}

// ---------------------------------------------------------------------------------------------------------
// Blending

TEST(SoftwareRasterizer, BlendsTintedTexelsOverTheTarget) {
  struct Case {
    const char* name;
    SDL_Color texel, tint;
    std::uint32_t background;
  };
  const Case cases[] = {
      {"opaque texel", {10, 200, 30, 255}, {255, 255, 255, 255}, Argb(255, 128, 128, 128)},
      {"opaque texel over transparent", {10, 200, 30, 255}, {255, 255, 255, 255}, Argb(0, 0, 0, 0)},
      {"transparent texel", {255, 255, 255, 0}, {255, 255, 255, 255}, Argb(128, 64, 32, 16)},
      {"half texel", {200, 100, 50, 128}, {255, 255, 255, 255}, Argb(255, 32, 64, 96)},
      {"half texel over half target", {200, 100, 50, 128}, {255, 255, 255, 255}, Argb(100, 192, 128, 64)},
      {"faint texel over white", {0, 0, 0, 1}, {255, 255, 255, 255}, Argb(255, 255, 255, 255)},
      {"nearly opaque texel", {250, 5, 120, 254}, {255, 255, 255, 255}, Argb(255, 0, 255, 0)},
      {"faded opaque texel", {200, 100, 50, 255}, {255, 255, 255, 100}, Argb(255, 32, 64, 96)},
      {"faded half texel", {200, 100, 50, 128}, {255, 255, 255, 128}, Argb(200, 10, 250, 90)},
      {"tinted opaque texel", {200, 100, 50, 255}, {128, 255, 64, 255}, Argb(255, 32, 64, 96)},
      {"tinted and faded", {240, 120, 60, 200}, {100, 200, 250, 150}, Argb(192, 16, 32, 48)},
      {"tinted black", {90, 180, 45, 255}, {0, 0, 0, 255}, Argb(255, 200, 200, 200)},
      {"red tint on white, half", {255, 255, 255, 255}, {255, 0, 0, 128}, Argb(255, 0, 0, 255)},
      {"tint of alpha 0", {90, 180, 45, 255}, {10, 20, 30, 0}, Argb(255, 200, 200, 200)},
      {"dim tint on a faint texel", {255, 255, 255, 3}, {7, 250, 128, 200}, Argb(255, 1, 2, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reference: straight colours in 0..1, SDL_BLENDMODE_BLEND.
    const double sa = c.texel.a / 255.0 * c.tint.a / 255.0;
    // Source colour times its alpha plus the target's colour times the rest. For the half texel,
    // red 200 over 32 is 200 * 0.502 + 32 * 0.498 = 116.3, so 116. The target's colour is used as
    // it stands, not weighted by its own alpha.
    auto over = [&](int texel, int tint, int shift) {
      const double s = texel / 255.0 * tint / 255.0, d = Channel(c.background, shift) / 255.0;
      return RoundToInt((s * sa + d * (1 - sa)) * 255);
    };
    const std::uint32_t expected =
        Argb(RoundToInt((sa + Channel(c.background, 24) / 255.0 * (1 - sa)) * 255), over(c.texel.r, c.tint.r, 16),
             over(c.texel.g, c.tint.g, 8), over(c.texel.b, c.tint.b, 0));
    SurfacePtr picture = SolidPicture(1, 1, c.texel);
    SoftwareImage image(picture.get());
    Target target(6, 6, c.background);
    Draw(target, image, Quad(1, 1, 4, 4), c.tint);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) {
        const bool inQuad = x >= 1 && x < 4 && y >= 1 && y < 4;
        // A source with no alpha must leave the target bit for bit as it was, so this case gets an
        // exact comparison and not the tolerance of 1.
        if (!inQuad || sa == 0) {
          EXPECT_EQ(target.At(x, y), c.background) << "pixel " << x << "," << y;
          continue;
        }
        EXPECT_LE(ChannelDistance(target.At(x, y), expected), 1)
            << "pixel " << x << "," << y << " is " << Hex(target.At(x, y)) << ", expected " << Hex(expected);
      }
    if (sa == 1) {
      EXPECT_EQ(target.At(2, 2), expected);  // opaque replaces exactly
    }
  }
}

// ---------------------------------------------------------------------------------------------------------
// Targets

TEST(SoftwareRasterizer, SupportsThirtyTwoBitTargetsWithRgbInTheLowBytes) {
  struct Case {
    Uint32 format;
    bool supported;
  };
  const Case cases[] = {
      {SDL_PIXELFORMAT_ARGB8888, true}, {SDL_PIXELFORMAT_RGB888, true},    {SDL_PIXELFORMAT_RGBA32, false},
      {SDL_PIXELFORMAT_ABGR8888, false}, {SDL_PIXELFORMAT_BGRA8888, false}, {SDL_PIXELFORMAT_RGBA8888, false},
      {SDL_PIXELFORMAT_BGR888, false},   {SDL_PIXELFORMAT_RGB565, false},   {SDL_PIXELFORMAT_ARGB1555, false},
      {SDL_PIXELFORMAT_RGB24, false},    {SDL_PIXELFORMAT_BGR24, false},    {SDL_PIXELFORMAT_ARGB2101010, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetPixelFormatName(c.format));
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, static_cast<int>(SDL_BITSPERPIXEL(c.format)), c.format));
    ASSERT_TRUE(surface) << SDL_GetError();
    EXPECT_EQ(SoftwareRasterizer::Supports(surface.get()), c.supported);
    SoftwareRasterizer raster;
    // Begin must agree with Supports, and a refused surface must leave the rasterizer inactive.
    // End is called in both cases, so it has to accept a Begin that failed.
    EXPECT_EQ(raster.Begin(surface.get(), SDL_Rect{0, 0, 4, 4}), c.supported);
    EXPECT_EQ(raster.Active(), c.supported);
    raster.End();
    EXPECT_FALSE(raster.Active());
  }
  EXPECT_FALSE(SoftwareRasterizer::Supports(nullptr));
}

TEST(SoftwareRasterizer, DrawsIntoXrgbTargets) {
  SurfacePtr picture = Picture(5, 4, [](int x, int y) { return Noise(x, y, 2, true); });
  SoftwareImage image(picture.get());
  Target target(8, 8, Argb(0, 50, 60, 70), SDL_PIXELFORMAT_RGB888);
  Draw(target, image, Quad(2, 3, 7, 7), SDL_Color{255, 255, 255, 255});
  Uint8 r = 0, g = 0, b = 0;
  for (int y = 3; y < 7; ++y)
    for (int x = 2; x < 7; ++x) {
      // SDL unpacks the pixel by the surface's own format, which ignores the unused top byte. What
      // the fill leaves there is thus not checked inside the quad.
      SDL_GetRGB(target.At(x, y), target.Surface()->format, &r, &g, &b);
      const SDL_Color texel = Noise(x - 2, y - 3, 2, true);
      EXPECT_EQ(r, texel.r);
      EXPECT_EQ(g, texel.g);
      EXPECT_EQ(b, texel.b);
    }
  EXPECT_EQ(target.At(1, 1), Argb(0, 50, 60, 70));
  EXPECT_EQ(target.GuardChanges(), 0);
}

TEST(SoftwareRasterizer, LocksSurfacesThatNeedLocking) {
  // An RLE surface blits from its encoded copy; drawing must go through a lock so the copy is remade.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
  SurfacePtr copy(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_TRUE(surface && copy);
  SDL_FillRect(surface.get(), nullptr, Argb(255, 10, 10, 10));
  // This only asks for the encoding; SDL does the work at the next blit. The blit must therefore
  // come before the SDL_MUSTLOCK check, which is false until an encoded copy exists.
  ASSERT_EQ(SDL_SetSurfaceRLE(surface.get(), 1), 0);
  ASSERT_EQ(SDL_BlitSurface(surface.get(), nullptr, copy.get(), nullptr), 0);  // encodes it
  ASSERT_TRUE(SDL_MUSTLOCK(surface.get()));
  SoftwareRasterizer raster;
  ASSERT_TRUE(raster.Begin(surface.get(), SDL_Rect{0, 0, 8, 8}));
  raster.FillRect(SDL_Rect{0, 0, 8, 4}, SDL_Color{200, 100, 50, 255});
  const Polygon quad = Quad(0, 4, 8, 8);
  raster.FillPolygon(WhiteImage(), quad.data(), 4, SDL_Color{50, 100, 200, 255});
  raster.End();
  // The lock count is back at zero, so Begin's lock and End's unlock are paired. A surface left
  // locked would refuse the blit that follows.
  EXPECT_EQ(surface->locked, 0);
  ASSERT_EQ(SDL_BlitSurface(surface.get(), nullptr, copy.get(), nullptr), 0);
  const auto* pixels = static_cast<const std::uint32_t*>(copy->pixels);
  const int stride = copy->pitch / 4;
  // Row 1 belongs to the rectangle and row 6 to the polygon. If the drawing had bypassed the lock,
  // the blit would have brought back the old grey from the encoded copy.
  EXPECT_EQ(pixels[1 * stride + 3], Argb(255, 200, 100, 50));
  EXPECT_EQ(pixels[6 * stride + 3], Argb(255, 50, 100, 200));
}

// ---------------------------------------------------------------------------------------------------------
// SoftwareImage

TEST(SoftwareImage, LevelZeroIsThePicturePremultiplied) {
  // Includes full, half, tiny and zero alpha. With alpha 1, a channel of 128 becomes 0.502 and
  // rounds up to 1, while a channel of 1 becomes 0.004 and rounds to 0.
  const SDL_Color colors[] = {{255, 255, 255, 255}, {200, 100, 50, 128}, {255, 0, 0, 0},
                              {10, 20, 30, 255},    {255, 128, 1, 1},    {77, 154, 231, 200}};
  constexpr int kCount = static_cast<int>(sizeof(colors) / sizeof(colors[0]));
  SurfacePtr picture = Picture(kCount, 2, [&](int x, int) { return colors[x]; });
  SoftwareImage image(picture.get());
  ASSERT_FALSE(image.Empty());
  EXPECT_EQ(image.Width(), kCount);
  EXPECT_EQ(image.Height(), 2);
  const SoftwareImage::Level& level = image.LevelAt(0);
  ASSERT_EQ(level.pixels.size(), static_cast<size_t>(kCount * 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < kCount; ++x)
      EXPECT_EQ(level.pixels[static_cast<size_t>(y * kCount + x)], Premultiplied(colors[x])) << "texel " << x << "," << y;
  EXPECT_EQ(level.pixels[1], Argb(128, 100, 50, 25));  // one worked by hand
  EXPECT_EQ(level.pixels[2], 0u);                      // transparent carries no colour

  // Rows further apart than their width (a view into a larger picture) are read at their pitch.
  constexpr int kPitchTexels = kCount + 3;
  // The three spare texels at the end of each row keep the filler 0xAB. A reader that took the
  // rows as packed would look for row 1 at byte 24 and not 36, and find filler in place of
  // colours.
  std::vector<std::uint8_t> bytes(static_cast<size_t>(kPitchTexels * 4 * 2), 0xAB);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < kCount; ++x) {
      std::uint8_t* p = &bytes[static_cast<size_t>((y * kPitchTexels + x) * 4)];
      p[0] = colors[x].r;
      p[1] = colors[x].g;
      p[2] = colors[x].b;
      p[3] = colors[x].a;
    }
  SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), kCount, 2, 32, kPitchTexels * 4, SDL_PIXELFORMAT_RGBA32));
  ASSERT_TRUE(view);
  // Reuses the image that already holds the same colours from a packed surface, so both row
  // layouts must lead to the same level 0.
  image.Assign(view.get());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < kCount; ++x)
      EXPECT_EQ(image.LevelAt(0).pixels[static_cast<size_t>(y * kCount + x)], Premultiplied(colors[x]))
          << "texel " << x << "," << y << " of the view";
}

// Sizes are halved rounding down and held to at least 1, until both are 1. So 5 x 3 goes to 2 x 1
// and 1 x 1, three levels, and 1000 x 1 needs ten. The larger side decides the count.
TEST(SoftwareImage, LevelsHalveDownToOnePixel) {
  struct Case {
    int w, h, levels;
  };
  const Case cases[] = {{1, 1, 1}, {2, 1, 2},     {1, 2, 2},     {2, 2, 2},  {3, 3, 2},
                        {5, 3, 3}, {1, 7, 3},     {256, 64, 9},  {64, 256, 9}, {1000, 1, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SurfacePtr picture = SolidPicture(c.w, c.h, SDL_Color{1, 2, 3, 4});
    SoftwareImage image(picture.get());
    ASSERT_EQ(image.LevelCount(), c.levels);
    // Only the full size is made up front.
    EXPECT_EQ(image.Bytes(), static_cast<size_t>(c.w) * static_cast<size_t>(c.h) * 4);
    size_t bytes = 0;
    for (int i = 0; i < c.levels; ++i) {
      const SoftwareImage::Level& level = image.LevelAt(i);
      EXPECT_EQ(level.width, std::max(1, c.w >> i)) << "level " << i;
      EXPECT_EQ(level.height, std::max(1, c.h >> i)) << "level " << i;
      EXPECT_EQ(level.pixels.size(), static_cast<size_t>(level.width) * static_cast<size_t>(level.height));
      bytes += level.pixels.size() * 4;
    }
    const SoftwareImage::Level& last = image.LevelAt(c.levels - 1);
    EXPECT_EQ(last.width, 1);
    EXPECT_EQ(last.height, 1);
    // The last level was fetched a second time above, so this also shows that asking again makes
    // nothing new.
    EXPECT_EQ(image.Bytes(), bytes);
  }
}

TEST(SoftwareImage, SmallerLevelsAverageTwoByTwoTexels) {
  struct Case {
    int w, h;
  };
  const Case cases[] = {{8, 4}, {5, 3}, {1, 5}, {6, 1}, {7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    auto texel = [](int x, int y) { return Noise(x, y, 31, false); };
    SurfacePtr picture = Picture(c.w, c.h, texel);
    SoftwareImage image(picture.get());
    // Level 1 against the picture itself; a picture one texel across averages along the other direction only.
    const SoftwareImage::Level& half = image.LevelAt(1);
    for (int y = 0; y < half.height; ++y)
      for (int x = 0; x < half.width; ++x) {
        // Level texel x covers picture texels 2x and 2x + 1. At 5 texels across, the level has
        // two, covering 0 to 3, and column 4 is left out. The clamp takes effect when the picture
        // is one texel across: both indices are then 0 and the same texel is averaged with itself.
        const int xs[2] = {std::min(2 * x, c.w - 1), std::min(2 * x + 1, c.w - 1)};
        const int ys[2] = {std::min(2 * y, c.h - 1), std::min(2 * y + 1, c.h - 1)};
        // BlockAverage wants a square block at consecutive positions, so it is given the block (0,
        // 0) to (1, 1) and the lambda translates those indices into the picked picture texels.
        const std::uint32_t expected =
            BlockAverage(0, 0, 2, [&](int i, int j) { return texel(xs[i], ys[j]); });
        const std::uint32_t got = half.pixels[static_cast<size_t>(y * half.width + x)];
        EXPECT_LE(ChannelDistance(got, expected), 1) << "texel " << x << "," << y << " is " << Hex(got)
                                                     << ", expected " << Hex(expected);
      }
    // Every colour channel stays within its alpha, as premultiplied pixels must.
    for (int i = 0; i < image.LevelCount(); ++i)
      for (std::uint32_t p : image.LevelAt(i).pixels)
        for (int shift = 0; shift < 24; shift += 8) EXPECT_LE(Channel(p, shift), Channel(p, 24)) << Hex(p);
  }
}

// Null, a surface of another layout and one without pixels all count as unusable. ARGB8888 is the
// layout the fill writes to, yet it is refused as a source, which must be RGBA32.
TEST(SoftwareImage, UnusableSurfacesGiveAnEmptyImage) {
  SurfacePtr argb(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
  SurfacePtr none(SDL_CreateRGBSurfaceWithFormat(0, 0, 0, 32, SDL_PIXELFORMAT_RGBA32));
  const SDL_Surface* surfaces[] = {nullptr, argb.get(), none.get()};
  for (const SDL_Surface* surface : surfaces) {
    SoftwareImage image(surface);
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.LevelCount(), 0);
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Bytes(), 0u);
    // A usable image given an unusable surface is emptied, not left with the old pixels.
    SurfacePtr good = SolidPicture(4, 4, SDL_Color{1, 2, 3, 255});
    image.Assign(good.get());
    ASSERT_FALSE(image.Empty());
    // The image holds a good picture at this point, so a refusal that merely returned early would
    // leave the old one to be drawn.
    image.Assign(surface);
    EXPECT_TRUE(image.Empty());
  }
}

TEST(SoftwareImage, AssignGivesTheNewPixelsAtEveryLevel) {
  const SDL_Color first{200, 0, 0, 255}, second{0, 200, 0, 255}, third{0, 0, 200, 128};
  SurfacePtr a = SolidPicture(8, 8, first);
  SoftwareImage image(a.get());
  ASSERT_EQ(image.LevelCount(), 4);
  // Asks for the smallest level so that levels of the first picture exist when the next one
  // arrives; without this, stale levels could not show.
  EXPECT_EQ(image.LevelAt(3).pixels.at(0), Premultiplied(first));  // every level made

  SurfacePtr b = SolidPicture(8, 8, second);  // same size
  image.Assign(b.get());
  // Same size, so the storage could be kept, but the smaller levels have to count as not made: the
  // total falls back to 256 bytes, the full size alone.
  EXPECT_EQ(image.Bytes(), 8u * 8u * 4u);  // smaller levels made again when next needed
  // A solid picture averages to itself, so the levels can be compared exactly, without the
  // tolerance that noisy pictures need.
  for (int i = 0; i < 4; ++i)
    for (std::uint32_t p : image.LevelAt(i).pixels) ASSERT_EQ(p, Premultiplied(second)) << "level " << i;

  SurfacePtr c = SolidPicture(3, 6, third);  // new size
  image.Assign(c.get());
  ASSERT_EQ(image.LevelCount(), 3);
  EXPECT_EQ(image.Width(), 3);
  EXPECT_EQ(image.Height(), 6);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(image.LevelAt(i).width, std::max(1, 3 >> i));
    // No lower bound is needed as in the width above: 6 halves to 3 and 1 within the three levels.
    EXPECT_EQ(image.LevelAt(i).height, 6 >> i);
    for (std::uint32_t p : image.LevelAt(i).pixels) ASSERT_EQ(p, Premultiplied(third)) << "level " << i;
  }

  // Drawn minified after the change, the new picture shows.
  Target target(4, 4, Argb(255, 0, 0, 0));
  // 16 texels on 2 pixels is 8 to a pixel, so the fill uses level 3. The picture assigned before
  // had three levels, 0 to 2, so this also checks that the level count follows the new size.
  SurfacePtr d = SolidPicture(16, 16, second);
  image.Assign(d.get());
  Draw(target, image, Quad(0, 0, 2, 2), SDL_Color{255, 255, 255, 255});
  EXPECT_EQ(target.At(1, 1), Premultiplied(second));
}

TEST(Texture, ForSoftwareFollowsSetSurface) {
  const SDL_Color first{200, 10, 10, 255}, second{10, 200, 10, 255}, third{10, 10, 200, 255};
  // release() gives the surface to the texture; the pointer here no longer frees it. The same
  // holds for the surfaces passed to SetSurface below.
  auto texture = Texture::FromSurface(SolidPicture(8, 8, first).release(), "label");
  ASSERT_TRUE(texture);
  // Reaches for the smallest level first, so that leftovers of the first picture would be found
  // after the change of surface.
  EXPECT_EQ(texture->ForSoftware().LevelAt(3).pixels.at(0), Premultiplied(first));

  texture->SetSurface(SolidPicture(8, 8, second).release());  // same size
  // ForSoftware is asked again after each SetSurface and the earlier reference is not reused,
  // since it is this call that is expected to bring the image up to date.
  SoftwareImage& same = texture->ForSoftware();
  for (int i = 0; i < same.LevelCount(); ++i)
    for (std::uint32_t p : same.LevelAt(i).pixels) ASSERT_EQ(p, Premultiplied(second)) << "level " << i;

  // A new size, from a surface of another layout (the texture converts it).
  SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
  // Mapped through the surface's own format, so the colour means the same in ARGB order. An image
  // would refuse this layout directly, so the expected pixels appear only if the texture converts
  // it first.
  ASSERT_TRUE(argb);
  SDL_FillRect(argb, nullptr, SDL_MapRGBA(argb->format, third.r, third.g, third.b, third.a));
  texture->SetSurface(argb);
  SoftwareImage& resized = texture->ForSoftware();
  EXPECT_EQ(resized.Width(), 4);
  EXPECT_EQ(resized.Height(), 2);
  ASSERT_EQ(resized.LevelCount(), 3);
  for (int i = 0; i < resized.LevelCount(); ++i)
    for (std::uint32_t p : resized.LevelAt(i).pixels) ASSERT_EQ(p, Premultiplied(third)) << "level " << i;
}

// ---------------------------------------------------------------------------------------------------------
// PolygonOutput

using Platform::TestSupport::Offscreen;

// Renders a frame of `device` and reads it back.
PixelImage Frame(RenderDevice& device) {
  // The order matters: the pixels are read between drawing and presenting, because SDL leaves the
  // contents of the back buffer undefined after a present.
  device.RenderFrame();
  PixelImage image;
  std::string error;
  EXPECT_TRUE(device.ReadPixels(image, &error)) << error;
  device.Present();
  return image;
}

std::uint32_t ArgbOf(SDL_Color c) { return Argb(c.a, c.r, c.g, c.b); }

// Pixels of two frames whose channels differ by more than `tolerance`, described.
std::string Differences(const PixelImage& a, const PixelImage& b, int tolerance, int& count) {
  // Runs over the size of the first frame, so the second must be at least as large. Every
  // difference is counted but just the first ten are described, to keep a failing test's message
  // readable.
  std::ostringstream s;
  count = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const std::uint32_t pa = ArgbOf(a.At(x, y)), pb = ArgbOf(b.At(x, y));
      if (ChannelDistance(pa, pb) <= tolerance) continue;
      if (++count <= 10) s << " " << x << "," << y << ": " << Hex(pa) << " vs " << Hex(pb) << ";";
    }
  return s.str();
}

// Filled in by the render pass while a frame is drawn and read by the test afterwards. The -1 for
// draw calls cannot be mistaken for a result: the software case expects 0, so a pass that never
// ran fails.
struct SceneCounts {
  bool software = false;
  int drawCalls = -1;
  std::uint64_t pixelsFilled = 0;
};

constexpr int kOutputW = 90, kOutputH = 160;

// Runs one pass three times, changing just the surface it is given: the device's own, none, and
// one of an unsupported layout. The first must fill in software, the other two must go through SDL
// draw calls, and the pictures must agree.
TEST(PolygonOutput, FillsInSoftwareWhatSdlWouldDraw) {
  auto device = Offscreen(kOutputW, kOutputH);
  ASSERT_TRUE(device);
  // Without a target the first frame would quietly take the SDL path, and the comparison would be
  // SDL against itself.
  ASSERT_NE(device->SoftwareTarget(), nullptr);
  auto texel = [](int x, int y) { return Noise(x, y, 41, true); };
  auto picture = Texture::FromSurface(Picture(16, 16, texel).release(), "picture");
  ASSERT_TRUE(picture);
  const SDL_Color triangleColor{40, 200, 90, 128}, clearColor{30, 60, 90, 255};
  // The pass captures this by reference, so assigning to it between frames switches the path
  // without adding a second pass.
  SDL_Surface* fillTarget = device->SoftwareTarget();
  SceneCounts counts;
  PolygonOutput output;
  device->AddPass(0, [&] {
    output.Begin(device->Renderer(), fillTarget, device->CanvasViewport());
    output.FillRect(SDL_Rect{5, 5, 70, 140}, SDL_Color{clearColor.r, clearColor.g, clearColor.b, 0});  // a clear: opaque
    // 16 x 16 texels on 16 x 16 pixels, so pixel (13, 25) shows texel (3, 5), which is checked at
    // the end of the test.
    const Vertex quad[4] = {{10, 20, 0, 0}, {26, 20, 1, 0}, {26, 36, 1, 1}, {10, 36, 0, 1}};
    output.AddPolygon(picture.get(), quad, 4, SDL_Color{255, 255, 255, 255});
    // Cuts the triangle, which reaches down to y = 90, at row 80. The clip is set between the two
    // polygons, so it must not affect the clear and the quad before it.
    output.SetClip(SDL_Rect{0, 0, kOutputW, 80});
    // Edges kept off pixel centres, where rasterizers may round either way.
    const Vertex triangle[3] = {{20, 60, 0, 0}, {60, 60, 0, 0}, {20, 90, 0, 0}};
    output.AddPolygon(nullptr, triangle, 3, triangleColor);
    // Read while the fill is open; the two counts below are read after End, when the work is
    // complete.
    counts.software = output.FillsInSoftware();
    output.End();
    counts.drawCalls = output.DrawCalls();
    counts.pixelsFilled = output.PixelsFilled();
  });

  const PixelImage software = Frame(*device);
  EXPECT_TRUE(counts.software);
  EXPECT_EQ(counts.drawCalls, 0);
  // The clear alone is 9800 pixels, so a larger number shows that the polygons are counted as
  // well.
  EXPECT_GT(counts.pixelsFilled, 70u * 140u);

  fillTarget = nullptr;
  const PixelImage sdl = Frame(*device);
  EXPECT_FALSE(counts.software);
  EXPECT_GT(counts.drawCalls, 0);
  EXPECT_EQ(counts.pixelsFilled, 0u);

  // A surface of a layout the fill does not write is left to SDL.
  SurfacePtr unsupported(SDL_CreateRGBSurfaceWithFormat(0, kOutputW, kOutputH, 16, SDL_PIXELFORMAT_RGB565));
  ASSERT_TRUE(unsupported);
  fillTarget = unsupported.get();
  const PixelImage fallback = Frame(*device);
  EXPECT_FALSE(counts.software);
  EXPECT_GT(counts.drawCalls, 0);

  ASSERT_EQ(software.width, sdl.width);
  ASSERT_EQ(software.height, sdl.height);
  int differing = 0;
  // SDL and the fill may round a blend differently, hence the tolerance of 2. The fallback frame
  // took the same path as the SDL one, so it is compared exactly.
  const std::string where = Differences(software, sdl, 2, differing);
  EXPECT_EQ(differing, 0) << "software vs SDL:" << where;
  EXPECT_EQ(fallback.rgba, sdl.rgba);

  // And the picture is the scene, not two equally wrong ones.
  const SDL_Color inQuad = software.At(13, 25);
  const SDL_Color expectedTexel = texel(3, 5);
  EXPECT_EQ(ArgbOf(SDL_Color{inQuad.r, inQuad.g, inQuad.b, 255}), ArgbOf(expectedTexel));
  // Mixes with weights 128 and 127 out of 255, the triangle's alpha and the rest. For red, 40 over
  // 30 is 20.08 + 14.94 = 35.02, so 35.
  auto blended = [&](int src, int dst) { return RoundToInt(src * 128 / 255.0 + dst * 127 / 255.0); };
  const SDL_Color inTriangle = software.At(25, 65);
  EXPECT_LE(ChannelDistance(ArgbOf(SDL_Color{inTriangle.r, inTriangle.g, inTriangle.b, 255}),
                            Argb(255, blended(40, 30), blended(200, 60), blended(90, 90))),
            1);
  // At row 85 the triangle reaches to about x = 26.7, so this pixel lies inside it and shows the
  // clear colour just because of the clip. Its alpha reads back as 255 although the clear was
  // given 0.
  EXPECT_EQ(ArgbOf(software.At(25, 85)), ArgbOf(clearColor));  // triangle cut by the clip
  EXPECT_EQ(ArgbOf(software.At(2, 2)), Argb(255, 0, 0, 0));    // outside the clear
}

// Mixes plain SDL calls with the fill in one pass. SDL may hold its commands back until a flush,
// while the fill writes to the pixels at once, so Begin has to get the queued red drawn first;
// otherwise it would land on top of the triangle.
TEST(PolygonOutput, SoftwareFillComesAfterEarlierSdlDrawing) {
  auto device = Offscreen(kOutputW, kOutputH);
  ASSERT_TRUE(device);
  const SDL_Color red{220, 20, 20, 255}, blue{20, 20, 220, 255}, triangleColor{40, 200, 90, 128};
  bool useSoftware = true;
  PolygonOutput output;
  device->AddPass(0, [&] {
    SDL_Renderer* renderer = device->Renderer();
    SDL_SetRenderDrawColor(renderer, red.r, red.g, red.b, red.a);
    const SDL_Rect all{0, 0, kOutputW, kOutputH};
    SDL_RenderFillRect(renderer, &all);  // queued, not yet drawn, when the fill begins
    output.Begin(renderer, useSoftware ? device->SoftwareTarget() : nullptr, device->CanvasViewport());
    const Vertex triangle[3] = {{10, 10, 0, 0}, {70, 10, 0, 0}, {10, 100, 0, 0}};
    output.AddPolygon(nullptr, triangle, 3, triangleColor);
    output.End();
    // Drawing after the fill ends lands over it.
    SDL_SetRenderDrawColor(renderer, blue.r, blue.g, blue.b, blue.a);
    // Overlaps the triangle's top-left part, so pixel (12, 12) tells whether later SDL drawing
    // really covers the fill.
    const SDL_Rect corner{0, 0, 15, 15};
    SDL_RenderFillRect(renderer, &corner);
  });
  const PixelImage software = Frame(*device);
  useSoftware = false;
  const PixelImage sdl = Frame(*device);

  auto blended = [&](int src, int dst) { return RoundToInt(src * 128 / 255.0 + dst * 127 / 255.0); };
  // Red is 40 over 220: 20.08 + 109.57 = 129.65, so 130. Had the triangle been blended over black
  // because the red came late, the result would be near 20.
  const std::uint32_t overRed = Argb(255, blended(40, 220), blended(200, 20), blended(90, 20));
  // The three sample points are inside the triangle alone, outside it, and under the blue corner.
  // Both frames are held to the same values, so agreeing with each other is not enough.
  for (const PixelImage* image : {&software, &sdl}) {
    SCOPED_TRACE(image == &software ? "software" : "SDL");
    EXPECT_LE(ChannelDistance(ArgbOf(image->At(20, 30)), overRed), 2) << Hex(ArgbOf(image->At(20, 30)));
    EXPECT_EQ(ArgbOf(image->At(80, 120)), ArgbOf(red));
    EXPECT_EQ(ArgbOf(image->At(12, 12)), ArgbOf(blue));
  }
  int differing = 0;
  const std::string where = Differences(software, sdl, 2, differing);
  EXPECT_EQ(differing, 0) << "software vs SDL:" << where;
}

}  // namespace
}  // namespace Platform
