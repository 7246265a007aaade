// Frame time of a busy interface (labels and sprite images on a canvas) in the software renderer at the
// game's portrait size, idle and with counters and a list changing every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/common/allocation_counter.h"
#include "bench/common/portrait_device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/render/render_device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace {

using namespace Platform;

// A 64x64 picture with a soft round edge, like a button or a note icon.
std::shared_ptr<Texture> IconTexture() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Measured from 31.5, the midpoint of pixels 0 to 63, so the disc is symmetric.
      const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
      Uint8* p = px + y * s->pitch + x * 4;
      p[0] = 255;
      p[1] = static_cast<Uint8>(128 + x);
      p[2] = static_cast<Uint8>(64 + y);
      // Opaque within 28 pixels of the centre, then a four-pixel ramp down to zero at 32; a
      // distance of 31 gives 255 * 0.25, stored as 63.
      p[3] = static_cast<Uint8>(255.0f * Clamp01((32.0f - std::sqrt(dx * dx + dy * dy)) / 4.0f));
    }
  return Texture::FromSurface(s, "icon");
}

// Adds the RectTransform and pins both anchors and the pivot to (0, 0), so x and y are a plain
// offset from that corner of the parent and, with the anchors together, w and h are the size
// itself.
RectTransform& Place(GameObject& object, float x, float y, float w, float h) {
  auto& rt = object.AddComponent<RectTransform>();
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetSizeDelta({w, h});
  rt.SetAnchoredPosition({x, y});
  return rt;
}

// `labels` labels and `sprites` images; when `changing`, ten labels get new text and every image moves
// each frame (a score counter and a scrolling list).
void InterfaceFrame(benchmark::State& state, bool changing) {
  const int labelCount = static_cast<int>(state.range(0));
  const int spriteCount = static_cast<int>(state.range(1));
  auto device = KovoBench::PortraitDevice(state);
  if (!device) return;
  World world;
  auto input = InputSystem::Install(world, false);
  device->Install(world);
  GameObject::Create("EventSystem").AddComponent<EventSystem>();
  GameObject& root = GameObject::Create("Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();

  auto icon = Sprite::FromTexture(IconTexture(), 100.0f);
  std::vector<RectTransform*> images;
  // Twenty icons to a row: i = 45 lands in column 5, row 2, at (270, 152). The changing case
  // repeats this formula, so the two must stay in step.
  for (int i = 0; i < spriteCount; ++i) {
    GameObject& o = GameObject::Create("Icon", &root.transform());
    images.push_back(&Place(o, static_cast<float>(i % 20) * 54, static_cast<float>(i / 20) * 76, 50, 50));
    auto& image = o.AddComponent<Image>();
    image.SetSprite(icon);
    image.SetColor(Color(1, 1, 1, i % 4 == 0 ? 0.6f : 1.0f));
  }
  std::vector<Label*> labels;
  // Four labels to a row with the icons' row height of 76, so in the mixed runs labels and icons
  // overlap.
  for (int i = 0; i < labelCount; ++i) {
    GameObject& o = GameObject::Create("Label", &root.transform());
    Place(o, static_cast<float>(i % 4) * 270, static_cast<float>(i / 4) * 76, 260, 60);
    auto& label = o.AddComponent<Label>();
    label.SetFontSize(40);
    // Alternates Latin and Cyrillic text, so glyphs of both scripts are rasterised.
    label.SetText(i % 2 ? "Score 12345" : "Привет 678");
    label.SetRaycastTarget(false);
    labels.push_back(&label);
  }
  // Warm up: textures upload, text rasterises, buffers reach their size.
  for (int i = 0; i < 3; ++i) world.RunFrame(1.0 / 60);

  // One string is reused with its room reserved up front, so putting the label text together in it
  // does not grow a buffer inside the counted loop.
  std::string text;
  text.reserve(32);
  long frame = 0;
  const long allocationsBefore = KovoBench::AllocationCount();
  for (auto _ : state) {
    if (changing) {
      ++frame;
      // The second bound keeps the index valid when fewer than ten labels were asked for.
      for (int i = 0; i < 10 && i < labelCount; ++i) {
        text = "Score ";
        // Frame 7 gives 70 to 79, frame 8 gives 80 to 89: no text repeats, so a label never
        // receives the string it already shows.
        text += std::to_string(frame * 10 + i);
        labels[static_cast<size_t>(i)]->SetText(text);
      }
      // Runs from 0 to 59 and jumps back at frame 60. Positions are worked out from the grid plus
      // this offset rather than added up, so nothing drifts however long the run is.
      const float offset = static_cast<float>(frame % 60);
      for (size_t i = 0; i < images.size(); ++i)
        images[i]->SetAnchoredPosition({static_cast<float>(i % 20) * 54, static_cast<float>(i / 20) * 76 + offset});
    }
    world.RunFrame(1.0 / 60);
  }
  const long allocations = KovoBench::AllocationCount() - allocationsBefore;
  // The guard avoids dividing by zero when no iteration ran.
  state.counters["allocs_per_frame"] =
      state.iterations() ? static_cast<double>(allocations) / static_cast<double>(state.iterations()) : 0;
  state.counters["quads"] = static_cast<double>(CanvasRenderer::LastQuadCount());
  state.counters["draw_calls"] = CanvasRenderer::LastDrawCalls();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_InterfaceIdle(benchmark::State& state) { InterfaceFrame(state, false); }
void BM_InterfaceChanging(benchmark::State& state) { InterfaceFrame(state, true); }

// The arguments are labels, then images. The runs with no images give the cost of the labels
// alone, to set against those with 500.
BENCHMARK(BM_InterfaceIdle)->Args({100, 0})->Args({100, 500})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterfaceChanging)->Args({100, 0})->Args({100, 500})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
