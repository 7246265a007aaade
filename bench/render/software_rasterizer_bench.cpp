// Fill rate of the software rasterizer into a 540x960 ARGB surface, in nanoseconds per pixel filled:
// an opaque texture at about its own size, the same blended and tinted, and a board in steep perspective
// (the game's fretboard case: most of the screen, rows far away minified many times), and thin tinted
// strips split along their length (strings and hold trails: a few pixels per row, so per-row work counts).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "platform/render/software_rasterizer.h"

namespace {

using Platform::SoftwareRasterizer;

SDL_Surface* Picture(int w, int h, bool translucent) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = static_cast<Uint8>(x * 7);
      p[1] = static_cast<Uint8>(y * 3);
      p[2] = static_cast<Uint8>(x ^ y);
      p[3] = translucent ? static_cast<Uint8>(64 + (x + y) % 128) : 255;
    }
  return s;
}

enum class Case { Opaque, Blended, Faded, Tinted, PerspectiveBoard, ThinStrips };

void Fill(benchmark::State& state, Case kind) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* picture = Picture(512, 1024, kind != Case::Opaque && kind != Case::PerspectiveBoard);
  Platform::SoftwareImage texture(picture);
  const SDL_Color color = kind == Case::Tinted  ? SDL_Color{200, 120, 255, 180}
                          : kind == Case::Faded ? SDL_Color{255, 255, 255, 180}
                                                : SDL_Color{255, 255, 255, 255};
  SoftwareRasterizer raster;
  std::uint64_t pixels = 0;
  for (auto _ : state) {
    raster.Begin(target, SDL_Rect{0, 0, 540, 960});
    if (kind == Case::PerspectiveBoard) {
      // The board as the world drawer sends it: strips along its depth, each a trapezoid.
      constexpr int kStrips = 16;
      for (int i = 0; i < kStrips; ++i) {
        auto depthAt = [](float t) { return 1.0f + t * 9.0f; };
        const float t0 = static_cast<float>(i) / kStrips, t1 = static_cast<float>(i + 1) / kStrips;
        const float z0 = depthAt(t0), z1 = depthAt(t1);
        const float y0 = 480 + 900 / z0, y1 = 480 + 900 / z1, h0 = 700 / z0, h1 = 700 / z1;
        const SoftwareRasterizer::Vertex quad[4] = {
            {270 - h0, y0, 0, 1 - t0}, {270 - h1, y1, 0, 1 - t1}, {270 + h1, y1, 1, 1 - t1}, {270 + h0, y0, 1, 1 - t0}};
        raster.FillPolygon(texture, quad, 4, color);
      }
    } else if (kind == Case::ThinStrips) {
      for (int strip = 0; strip < 6; ++strip) {
        const float x = 120.0f + 60.0f * static_cast<float>(strip);
        for (int i = 0; i < 16; ++i) {
          const float t0 = static_cast<float>(i) / 16, t1 = static_cast<float>(i + 1) / 16;
          const float y0 = 950 - 850 * t0, y1 = 950 - 850 * t1, w0 = 8 - 6 * t0, w1 = 8 - 6 * t1;
          const SoftwareRasterizer::Vertex quad[4] = {
              {x - w0, y0, 0, 1 - t0}, {x - w1, y1, 0, 1 - t1}, {x + w1, y1, 1, 1 - t1}, {x + w0, y0, 1, 1 - t0}};
          raster.FillPolygon(texture, quad, 4, SDL_Color{120, 200, 255, 230});
        }
      }
    } else {
      const SoftwareRasterizer::Vertex quad[4] = {{10, 950, 0, 1}, {10, 10, 0, 0}, {530, 10, 1, 0}, {530, 950, 1, 1}};
      raster.FillPolygon(texture, quad, 4, color);
    }
    raster.End();
    pixels += raster.PixelsFilled();
    benchmark::DoNotOptimize(target->pixels);
  }
  state.counters["ns_per_pixel"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["pixels"] = static_cast<double>(pixels) / static_cast<double>(state.iterations());
  SDL_FreeSurface(picture);
  SDL_FreeSurface(target);
}

BENCHMARK_CAPTURE(Fill, Opaque, Case::Opaque)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Fill, Blended, Case::Blended)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Fill, Faded, Case::Faded)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Fill, Tinted, Case::Tinted)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Fill, PerspectiveBoard, Case::PerspectiveBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Fill, ThinStrips, Case::ThinStrips)->Unit(benchmark::kMicrosecond);

}  // namespace
