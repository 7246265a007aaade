/*
 * Covers the path from textures and draw passes to finished pixels: the device runs its passes
 * clipped to a centred 9:16 canvas, and the tests read the picture back or save it to judge the
 * result. Most tests use a headless device, so they need no display; the window tests skip
 * themselves when there is none. Textures keep their pixels in memory and make their GPU copy for
 * whichever device is current, so the order in which devices come and go matters here. Sprites and
 * batches are checked by their numbers alone.
 */
#include "platform/render/render_device.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/world.h"
#include "tests/platform/render/display_check.h"
#include "tests/platform/render/offscreen_device.h"
#include "platform/render/geometry_batch.h"
#include "platform/render/sprite.h"
#include "platform/render/texture_cache.h"

namespace Platform {
namespace {

using Platform::TestSupport::Offscreen;

// Creates the folder when needed, so callers can save straight away. Names are fixed, which means
// a file from an earlier run can still be there.
std::filesystem::path TempFile(const std::string& name) {
  auto dir = std::filesystem::path(KOVO_BINARY_DIR) / "test_output" / "render";
  std::filesystem::create_directories(dir);
  return dir / name;
}

void FillRect(SDL_Renderer* r, SDL_Rect rect, SDL_Color c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(r, &rect);
}

TEST(RenderDevice, LetterboxKeepsNineBySixteenCentred) {
  struct Case { int w, h; SDL_Rect expected; };
  // For 1280x960 the canvas is 960 * 9 / 16 = 540 wide, leaving (1280 - 540) / 2 = 370 on either
  // side. A width of zero gives an empty rectangle.
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}},      // exact
      {1280, 960, {370, 0, 540, 960}},   // wide: bars left and right
      {540, 1200, {0, 120, 540, 960}},   // tall: bars above and below
      {1080, 1920, {0, 0, 1080, 1920}},
      {0, 100, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SDL_Rect r = RenderDevice::LetterboxViewport(c.w, c.h);
    EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.expected.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.expected.h) << c.w << "x" << c.h;
  }
}

TEST(RenderDevice, RejectsBadSize) {
  std::string error;
  RenderDeviceOptions options;
  options.headless = true;
  // A bad size gives no device and a message in error, not an exception.
  options.width = 0;
  EXPECT_FALSE(RenderDevice::Create(options, error));
  EXPECT_NE(error.find("positive"), std::string::npos);
}

TEST(RenderDevice, PassesRunInOrderClippedToTheCanvas) {
  auto device = Offscreen(200, 160);  // canvas 90x160 at x=55
  ASSERT_TRUE(device);
  EXPECT_EQ(RenderDevice::Current(), device.get());
  device->SetClearColor(Color(0, 0, 1, 1));
  std::vector<int> order;
  SDL_Renderer* r = device->Renderer();
  // The later pass (higher order) paints over the earlier one in its left half.
  device->AddPass(10, [&] {
    order.push_back(10);
    // Passes draw in output pixels, not from the canvas corner. Of the green 0 to 100 only 55 to
    // 100 is inside the canvas, so x = 70 ends up green and x = 120 stays red.
    FillRect(r, {0, 0, 100, 160}, {0, 255, 0, 255});
  });
  // AddPass returns an id, the handle for taking the pass out again. If removal failed, 99 would
  // show up in order.
  int removed = device->AddPass(5, [&] { order.push_back(99); });
  device->AddPass(0, [&] {
    order.push_back(0);
    FillRect(r, {0, 0, 200, 160}, {255, 0, 0, 255});  // whole output: clipped to the canvas
  });
  device->RemovePass(removed);
  PixelImage image;
  std::string error;
  // Reading pixels runs the passes itself; nothing was presented before, yet each remaining pass
  // has run exactly once.
  ASSERT_TRUE(device->ReadPixels(image, &error)) << error;
  EXPECT_EQ(order, (std::vector<int>{0, 10}));
  ASSERT_EQ(image.width, 200);
  ASSERT_EQ(image.height, 160);
  auto is = [](SDL_Color c, int r8, int g8, int b8) { return c.r == r8 && c.g == g8 && c.b == b8; };
  EXPECT_TRUE(is(image.At(10, 80), 0, 0, 255));     // letterbox bar keeps the clear colour
  EXPECT_TRUE(is(image.At(190, 80), 0, 0, 255));
  EXPECT_TRUE(is(image.At(70, 80), 0, 255, 0));     // canvas, later pass
  EXPECT_TRUE(is(image.At(120, 80), 255, 0, 0));    // canvas, first pass only
}

TEST(RenderDevice, InstalledSystemRendersAndPresentsEachFrame) {
  auto device = Offscreen();
  ASSERT_TRUE(device);
  World world;
  int draws = 0;
  device->AddPass(0, [&] { ++draws; });
  device->Install(world);
  world.RunFrame(1.0 / 60);
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(device->FramesPresented(), 2u);
  // With automatic rendering off, the installed system stays in the world but the frame runs no
  // passes.
  device->SetAutoRender(false);
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(draws, 2);
  // The device going away first leaves the world's system harmless.
  device.reset();
  world.RunFrame(1.0 / 60);
}

TEST(RenderDevice, ScreenshotRoundTripsThroughPng) {
  auto device = Offscreen();
  ASSERT_TRUE(device);
  device->AddPass(0, [&] { FillRect(device->Renderer(), {0, 0, 45, 160}, {200, 100, 50, 255}); });
  auto path = TempFile("round_trip.png");
  // Removing the old file ensures that the picture loaded below comes from this run.
  std::filesystem::remove(path);
  std::string error;
  ASSERT_TRUE(device->SaveScreenshot(path.string(), &error)) << error;
  // Without this, a texture already held for the same path could be returned in place of the saved
  // file.
  TextureCache::Clear();
  auto texture = TextureCache::Load(path.string());
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 90);
  EXPECT_EQ(texture->Height(), 160);
  // Rows are stepped by pitch, which is in bytes and may include padding. This is the first pixel
  // of row 10, inside the painted left half, with its bytes in the order red, green, blue, alpha.
  const auto* px = static_cast<const std::uint8_t*>(texture->Surface()->pixels) + 10 * texture->Surface()->pitch;
  EXPECT_EQ(px[0], 200);
  EXPECT_EQ(px[1], 100);
  EXPECT_EQ(px[2], 50);
  EXPECT_EQ(px[3], 255);
  EXPECT_FALSE(device->SaveScreenshot("/nonexistent-dir/x.png", &error));
  EXPECT_FALSE(error.empty());
}

TEST(TextureCache, LoadsEachPathOnceWhileInUse) {
  auto path = TempFile("cache.png");
  {
    // The device lives only long enough to write the file, so the loads below also show that
    // loading needs no device.
    auto device = Offscreen();
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->SaveScreenshot(path.string()));
  }
  TextureCache::Clear();
  auto a = TextureCache::Load(path.string());
  auto b = TextureCache::Load(path.string());
  ASSERT_TRUE(a);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(TextureCache::LiveCount(), 1u);
  // The cache does not keep textures alive: once both holders let go, the live count drops to 0.
  a.reset();
  b.reset();
  EXPECT_EQ(TextureCache::LiveCount(), 0u);
  std::string error;
  EXPECT_FALSE(TextureCache::Load((TempFile("missing.png")).string(), &error));
  EXPECT_NE(error.find("missing.png"), std::string::npos);
}

TEST(Texture, GpuCopyFollowsTheCurrentDevice) {
  auto texture = Texture::Solid(4, 4, {255, 255, 255, 255}, "solid");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Handle(), nullptr);  // no device yet: pixels only
  {
    auto first = Offscreen();
    ASSERT_TRUE(first);
    EXPECT_NE(texture->Handle(), nullptr);
  }
  // The first device is gone and its GPU copy with it, since SDL destroys textures along with
  // their renderer. Handle has to build a new one from the pixels in memory.
  auto second = Offscreen();
  ASSERT_TRUE(second);
  SDL_Texture* handle = texture->Handle();
  ASSERT_NE(handle, nullptr);
  int w = 0, h = 0;
  EXPECT_EQ(SDL_QueryTexture(handle, nullptr, nullptr, &w, &h), 0);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(Texture::White()->Width(), 1);
}

TEST(Sprite, GeometryFromRectPivotAndPixelsPerUnit) {
  auto texture = Texture::Solid(200, 100, {255, 255, 255, 255}, "sheet");
  // At 50 pixels per unit the 100x50 rectangle is 2x1 units. A pivot a quarter of the way along
  // puts the left edge at -0.5 and the right at 1.5. Across the 200 pixel sheet, u runs from 50 /
  // 200 = 0.25 to 150 / 200 = 0.75.
  auto sprite = Sprite::Create(texture, {50, 0, 100, 50}, {0.25f, 0.0f}, 50.0f, "part");
  ASSERT_TRUE(sprite);
  EXPECT_FLOAT_EQ(sprite->WorldSize().x, 2.0f);
  EXPECT_FLOAT_EQ(sprite->WorldSize().y, 1.0f);
  EXPECT_FLOAT_EQ(sprite->LocalMin().x, -0.5f);
  EXPECT_FLOAT_EQ(sprite->LocalMin().y, 0.0f);
  EXPECT_FLOAT_EQ(sprite->LocalMax().x, 1.5f);
  EXPECT_FLOAT_EQ(sprite->LocalMax().y, 1.0f);
  EXPECT_FLOAT_EQ(sprite->U0(), 0.25f);
  EXPECT_FLOAT_EQ(sprite->U1(), 0.75f);
  EXPECT_FLOAT_EQ(sprite->V1(), 0.5f);
  // A rect reaching outside the texture is cut to it.
  auto clipped = Sprite::Create(texture, {150, 50, 100, 100});
  EXPECT_EQ(clipped->Rect().w, 50);
  EXPECT_EQ(clipped->Rect().h, 50);
  EXPECT_FALSE(Sprite::Create(nullptr, {0, 0, 1, 1}));
}

TEST(GeometryBatch, OneCallPerTextureRun) {
  auto device = Offscreen();
  ASSERT_TRUE(device);
  auto other = Texture::Solid(2, 2, {255, 0, 0, 255}, "red");
  GeometryBatch batch;
  batch.Begin(device->Renderer());
  SDL_Texture* white = Texture::White()->Handle();
  // Ten white, two red and one white rectangle make three runs. The last white one cannot join the
  // first run, because that would change what is painted over what.
  for (int i = 0; i < 10; ++i) batch.AddRect(white, {0, 0, 5, 5}, {255, 255, 255, 255});
  batch.AddRect(other->Handle(), {10, 10, 5, 5}, {255, 255, 255, 255});
  batch.AddRect(other->Handle(), {20, 10, 5, 5}, {255, 255, 255, 255});
  batch.AddRect(white, {30, 10, 5, 5}, {255, 255, 255, 255});
  // The final run has no texture change after it to send it out, so Flush must.
  batch.Flush();
  EXPECT_EQ(batch.DrawCalls(), 3);
  EXPECT_EQ(batch.PendingVertices(), 0u);
}

TEST(RenderDevice, WindowRendersWhenADisplayExists) {
  std::string error;
  if (!DisplayAvailable(error)) GTEST_SKIP() << error;
  RenderDeviceOptions options;
  options.width = 180;
  options.height = 320;
  auto device = RenderDevice::Create(options, error);
  ASSERT_TRUE(device) << error;
  EXPECT_FALSE(device->IsHeadless());
  // The rectangle is far larger than the window, so the centre is covered whatever size the window
  // really gets.
  device->AddPass(0, [&] { FillRect(device->Renderer(), {0, 0, 1000, 1000}, {10, 220, 30, 255}); });
  device->Present();
  // After a present the frame is drawn again for the capture.
  PixelImage image;
  ASSERT_TRUE(device->ReadPixels(image, &error)) << error;
  ASSERT_GT(image.width, 0);
  SDL_Color c = image.At(image.width / 2, image.height / 2);
  EXPECT_EQ(c.g, 220);
  EXPECT_EQ(c.r, 10);
  auto path = TempFile("window.png");
  EXPECT_TRUE(device->SaveScreenshot(path.string(), &error)) << error;
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(RenderDevice, ResizedWindowKeepsTheCanvasLetterboxed) {
  std::string error;
  if (!DisplayAvailable(error)) GTEST_SKIP() << error;
  RenderDeviceOptions options;
  options.width = 180;
  options.height = 320;
  auto device = RenderDevice::Create(options, error);
  ASSERT_TRUE(device) << error;
  device->Present();  // a window that has shown a frame, as the player's has when they resize it
  SDL_SetWindowSize(device->Window(), 400, 320);
  // The renderer follows the new size once the window's resize event has been pumped, as the game loop
  // does every frame.
  bool resized = false;
  // Waits up to 200 * 10 ms = 2 s, since a window manager may apply the size late. Only window
  // events are taken from the queue; others stay in it.
  for (int i = 0; i < 200 && !resized; ++i) {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0)
      resized = resized || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
    SDL_Delay(10);
  }
  ASSERT_TRUE(resized);
  ASSERT_EQ(device->OutputWidth(), 400);
  // At 400x320 the height sets the canvas: 320 * 9 / 16 = 180 wide, starting at (400 - 180) / 2 =
  // 110.
  const SDL_Rect canvas = device->CanvasViewport();
  EXPECT_EQ(canvas.x, 110);
  EXPECT_EQ(canvas.w, 180);
  EXPECT_EQ(canvas.h, 320);
  SDL_FPoint p = device->WindowToOutput(200, 100);
  EXPECT_FLOAT_EQ(p.x, 200);
  device->AddPass(0, [&] { FillRect(device->Renderer(), {0, 0, 400, 320}, {250, 0, 0, 255}); });
  PixelImage image;
  ASSERT_TRUE(device->ReadPixels(image, &error)) << error;
  // The canvas spans x = 110 to 290, so 50 and 350 fall in the bars even though the pass painted
  // the full output.
  EXPECT_EQ(image.At(50, 160).r, 0);     // bar
  EXPECT_EQ(image.At(200, 160).r, 250);  // canvas
  EXPECT_EQ(image.At(350, 160).r, 0);    // bar
}

}  // namespace
}  // namespace Platform
