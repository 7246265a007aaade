// Frame time of a busy world scene in the software renderer at the game's portrait size.
#include <benchmark/benchmark.h>

#include <SDL_image.h>

#include "bench/common/allocation_counter.h"
#include "bench/common/portrait_device.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/sprite_renderer.h"

namespace {

using namespace Platform;

// A 64x64 picture with a soft round edge, like a note head.
std::shared_ptr<Texture> NoteTexture() {
  // RGBA32 is defined by byte order, not by word value, so p[0] to p[3] below are red, green, blue
  // and alpha on either endianness.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The centre of 64 pixels numbered 0 to 63 lies between 31 and 32, hence 31.5; a whole
      // number would shift the disc by half a pixel.
      const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Rows are stepped by pitch, which is in bytes and may exceed 64 * 4 when SDL pads them.
      Uint8* p = px + y * s->pitch + x * 4;
      p[0] = 255; p[1] = static_cast<Uint8>(128 + x); p[2] = static_cast<Uint8>(64 + y);
      // Alpha is full up to 28 pixels from the centre and falls to zero at 32: at d = 30 it is 255
      // * 0.5, stored as 127. The corners lie beyond 32, where the clamp keeps the value from
      // going negative.
      p[3] = static_cast<Uint8>(255.0f * Clamp01((32.0f - d) / 4.0f));
    }
  return Texture::FromSurface(s, "note");
}

// `count` sprites spread over a perspective view of a board, in a few sorting orders, two textures.
void SpriteFrame(benchmark::State& state, bool perspectiveBoard) {
  const int count = static_cast<int>(state.range(0));
  auto device = KovoBench::PortraitDevice(state);
  if (!device) return;
  World world;
  device->Install(world);
  auto& camera = GameObject::Create("Camera").AddComponent<Camera>();
  camera.transform().localPosition = {0, 3, -4};
  camera.transform().localEulerAngles = {perspectiveBoard ? 25.0f : 0.0f, 0, 0};
  auto note = Sprite::FromTexture(NoteTexture(), 64.0f);
  auto white = Sprite::FromTexture(Texture::White(), 1.0f);
  if (perspectiveBoard) {
    GameObject& board = GameObject::Create("Board");
    // The quarter turn about x lays the board flat, so its local y, scaled to 60, runs along the
    // world's z, the direction the notes are strung out in.
    board.transform().localEulerAngles = {90, 0, 0};
    board.transform().localScale = {3, 60, 1};
    // The notes use orders 0 to 2, so -1 puts the board beneath them.
    board.AddComponent<SpriteRenderer>(white, Color(0.2f, 0.15f, 0.1f, 1)).sortingOrder = -1;
  }
  std::vector<Transform*> moving;
  for (int i = 0; i < count; ++i) {
    GameObject& o = GameObject::Create("Note");
    const float lane = static_cast<float>(i % 3) - 1.0f;
    // Integer division puts three notes in a row: i = 4 gives lane 0 at 1.35, and the last of 500
    // (i = 499) sits in row 166 at 59.1.
    const float along = 1.0f + static_cast<float>(i / 3) * 0.35f;
    o.transform().localPosition = {lane, perspectiveBoard ? 0.05f : static_cast<float>(i % 17) * 0.4f - 3, along};
    o.transform().localEulerAngles = {perspectiveBoard ? 90.0f : 0.0f, 0, 0};
    o.transform().localScale = {0.8f, 0.8f, 1};
    // Texture, alpha and sorting order cycle with periods 5, 4 and 3, which share no factor, so
    // their combinations mix and repeat only after 60 notes.
    auto& r = o.AddComponent<SpriteRenderer>(i % 5 == 0 ? white : note,
                                             Color(1, 1, 1, i % 4 == 0 ? 0.6f : 1.0f));
    r.sortingOrder = i % 3;
    moving.push_back(&o.transform());
  }
  world.RunFrame(1.0 / 60);  // warm up: textures upload, buffers reach their size
  world.RunFrame(1.0 / 60);
  // Taken after the setup and both warm-up frames, so their allocations stay out of the per-frame
  // figure.
  const long allocationsBefore = KovoBench::AllocationCount();
  for (auto _ : state) {
    // The notes scroll, so every frame projects and sorts again.
    for (Transform* t : moving) t->localPosition.z -= 0.01f;
    world.RunFrame(1.0 / 60);
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(KovoBench::AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
  // Read once after the loop, so this and the quad count are the camera's latest figures, not
  // averages over the run.
  state.counters["draw_calls"] = camera.LastDrawCalls();
  state.counters["quads"] = camera.LastQuads();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SpritesFacingCamera(benchmark::State& state) { SpriteFrame(state, false); }
void BM_SpritesOnPerspectiveBoard(benchmark::State& state) { SpriteFrame(state, true); }

BENCHMARK(BM_SpritesFacingCamera)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesOnPerspectiveBoard)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
