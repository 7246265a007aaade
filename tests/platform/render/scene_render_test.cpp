// Draws small scenes through a camera into a real window (under a virtual display) and into the
// offscreen surface, saves each as a PNG and checks the picture pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_device.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"
#include "tests/platform/render/display_check.h"

namespace Platform {
namespace {

constexpr int kWidth = 180, kHeight = 320;

struct Rgb { int r, g, b; };

::testing::AssertionResult Near(SDL_Color c, Rgb expected, int tolerance = 3) {
  if (std::abs(c.r - expected.r) <= tolerance && std::abs(c.g - expected.g) <= tolerance &&
      std::abs(c.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << int(c.r) << "," << int(c.g) << "," << int(c.b)
                                       << ") expected (" << expected.r << "," << expected.g << ","
                                       << expected.b << ")";
}

class SceneRender : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    RenderDeviceOptions options;
    options.headless = GetParam();
    options.width = kWidth;
    options.height = kHeight;
    options.resizable = false;
    std::string error;
    if (!options.headless && !DisplayAvailable(error)) GTEST_SKIP() << error;
    device = RenderDevice::Create(options, error);
    ASSERT_TRUE(device) << error;
    device->Install(world);
    camera = &GameObject::Create("Camera").AddComponent<Camera>();
    camera->backgroundColor = Color(0, 0, 0, 1);
  }

  // A sprite of a solid texture, pivot at the centre, one world unit per `ppu` pixels.
  SpriteRenderer& AddSprite(const char* name, Color tint, Vector3 position, Vector2 scale, int order = 0) {
    GameObject& object = GameObject::Create(name);
    object.transform().localPosition = position;
    object.transform().localScale = {scale.x, scale.y, 1};
    auto& renderer = object.AddComponent<SpriteRenderer>(Sprite::FromTexture(Texture::White(), 1.0f), tint);
    renderer.sortingOrder = order;
    return renderer;
  }

  // Runs one frame (which renders and presents) and captures the picture into a PNG and `image`.
  void Capture(const std::string& name) {
    world.RunFrame(1.0 / 60);
    auto dir = std::filesystem::path(KOVO_BINARY_DIR) / "test_output" / "render";
    std::filesystem::create_directories(dir);
    const auto path = dir / (name + (GetParam() ? "_offscreen.png" : "_window.png"));
    std::string error;
    ASSERT_TRUE(device->SaveScreenshot(path.string(), &error)) << error;
    ASSERT_TRUE(std::filesystem::exists(path));
    ASSERT_TRUE(device->ReadPixels(image, &error)) << error;
    ASSERT_EQ(image.width, kWidth);
  }

  // Output pixel of a world point.
  SDL_Point PixelOf(Vector3 point) const {
    Vector3 s = camera->WorldToScreenPoint(point);
    SDL_FPoint o = camera->ScreenToOutputPixel({s.x, s.y});
    return {static_cast<int>(o.x), static_cast<int>(o.y)};
  }
  SDL_Color At(Vector3 point) const {
    SDL_Point p = PixelOf(point);
    return image.At(p.x, p.y);
  }

  std::unique_ptr<RenderDevice> device;
  World world;
  Camera* camera = nullptr;
  PixelImage image;
};

TEST_P(SceneRender, PerspectiveQuadIsATrapezoidWithCorrectTexture) {
  // A board lying on the ground, seen from above its near end: the near edge is wide, the far edge
  // narrow. Its texture is red in the near half and green in the far half.
  camera->transform().localPosition = {0, 2, -2};
  camera->transform().localEulerAngles = {25, 0, 0};
  camera->fieldOfView = 60;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect top{0, 0, 4, 4}, bottom{0, 4, 4, 4};
  SDL_FillRect(surface, &top, SDL_MapRGBA(surface->format, 0, 255, 0, 255));
  SDL_FillRect(surface, &bottom, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
  auto texture = Texture::FromSurface(surface, "board");
  texture->SetSmooth(false);
  GameObject& board = GameObject::Create("Board");
  board.transform().localEulerAngles = {90, 0, 0};  // local up runs along world +z
  board.transform().localScale = {0.5f, 2.5f, 1};    // 2 wide, 20 long
  board.AddComponent<SpriteRenderer>(Sprite::Create(texture, {0, 0, 4, 8}, {0.5f, 0}, 1.0f));
  Capture("perspective_quad");

  auto spanAt = [&](float z, int& left, int& right) {
    const int y = PixelOf({0, 0, z}).y;
    left = right = -1;
    for (int x = 0; x < kWidth; ++x) {
      SDL_Color c = image.At(x, y);
      if (c.r + c.g > 200) {
        if (left < 0) left = x;
        right = x;
      }
    }
  };
  int nearLeft, nearRight, farLeft, farRight;
  spanAt(2, nearLeft, nearRight);
  spanAt(15, farLeft, farRight);
  // Each span's ends sit where the board's edges project.
  EXPECT_NEAR(nearLeft, PixelOf({-1, 0, 2}).x, 2);
  EXPECT_NEAR(nearRight, PixelOf({1, 0, 2}).x, 2);
  EXPECT_NEAR(farLeft, PixelOf({-1, 0, 15}).x, 2);
  EXPECT_NEAR(farRight, PixelOf({1, 0, 15}).x, 2);
  EXPECT_GT(nearRight - nearLeft, 2 * (farRight - farLeft));
  // The texture's halves meet at the board's middle in the world (z = 10), not halfway up the screen.
  EXPECT_TRUE(Near(At({0, 0, 9}), {255, 0, 0}));
  EXPECT_TRUE(Near(At({0, 0, 11}), {0, 255, 0}));
  EXPECT_TRUE(Near(At({0, 0, 1}), {255, 0, 0}));
  EXPECT_TRUE(Near(At({0, 0, 19}), {0, 255, 0}));
  EXPECT_TRUE(Near(At({1.5f, 0, 5}), {0, 0, 0}));  // beside the board: background
}

TEST_P(SceneRender, TintedSpritesBlendByAlphaInSortingOrder) {
  camera->transform().localPosition = {0, 0, -10};
  camera->backgroundColor = Color(0, 0, 0, 1);
  AddSprite("Blue", {0, 0, 1, 1}, {0, 0, 0}, {4, 4}, 0);
  AddSprite("HalfRed", {1, 0, 0, 0.5f}, {-1, 0, 0}, {2, 2}, 1);
  AddSprite("QuarterWhite", {1, 1, 1, 0.25f}, {0.5f, 0.5f, 0}, {2, 2}, 2);
  // Drawn under the blue one despite being nearer: a lower sorting order wins over distance.
  AddSprite("HiddenGreen", {0, 1, 0, 1}, {0, -0.75f, -5}, {0.5f, 0.5f}, -1);
  // Same order, different distance: the nearer one is drawn last, over the farther, whatever the
  // order they were made in.
  AddSprite("NearMagenta", {1, 0, 1, 1}, {2, -3, 0}, {0.4f, 0.4f}, 5);
  AddSprite("FarYellow", {1, 1, 0, 1}, {2, -3, 2}, {2, 2}, 5);
  Capture("tinted_sprites");

  EXPECT_TRUE(Near(At({1.5f, -1.5f, 0}), {0, 0, 255}));        // blue alone
  EXPECT_TRUE(Near(At({-1.5f, -0.8f, 0}), {128, 0, 128}));     // half red over blue
  EXPECT_TRUE(Near(At({1, 1, 0}), {64, 64, 255}));             // quarter white over blue
  EXPECT_TRUE(Near(At({-0.3f, 0.3f, 0}), {159, 64, 159}));     // quarter white over half red over blue
  EXPECT_TRUE(Near(At({-2.5f, 2.5f, 0}), {0, 0, 0}));          // outside: background
  EXPECT_TRUE(Near(At({0, -0.75f, -5}), {0, 0, 255}));         // green hidden under blue
  EXPECT_TRUE(Near(At({2, -3, 0}), {255, 0, 255}));            // near magenta on top
  EXPECT_TRUE(Near(At({2.8f, -3.8f, 2}), {255, 255, 0}));      // far yellow around it
}

TEST_P(SceneRender, MaskedSpriteIsHiddenInsideItsMask) {
  camera->transform().localPosition = {0, 0, -10};
  auto& masked = AddSprite("Masked", {0, 1, 0, 1}, {0, 0, 0}, {4, 4});
  masked.maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  auto& unmasked = AddSprite("Unmasked", {1, 0, 0, 1}, {0, 2.5f, 0}, {4, 1});
  unmasked.maskInteraction = SpriteMaskInteraction::None;
  auto& insideOnly = AddSprite("InsideOnly", {0, 0, 1, 1}, {0, -2.5f, 0}, {4, 1});
  insideOnly.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  // A turned mask covering the middle of the green sprite and part of both bars.
  GameObject& maskObject = GameObject::Create("Mask");
  maskObject.transform().localEulerAngles = {0, 0, 45};
  maskObject.AddComponent<SpriteMask>().size = {3.2f, 3.2f};
  Capture("masked_sprite");

  EXPECT_TRUE(Near(At({0, 0, 0}), {0, 0, 0}));           // inside the mask: hidden
  EXPECT_TRUE(Near(At({0.8f, -0.8f, 0}), {0, 0, 0}));
  EXPECT_TRUE(Near(At({1.8f, 1.8f, 0}), {0, 255, 0}));   // corner of the sprite, outside the turned mask
  EXPECT_TRUE(Near(At({-1.8f, -1.8f, 0}), {0, 255, 0}));
  EXPECT_TRUE(Near(At({0, 2.4f, 0}), {255, 0, 0}));      // an unmasked renderer ignores the mask
  EXPECT_TRUE(Near(At({0, -2.2f, 0}), {0, 0, 255}));     // inside-only bar shows inside the mask
  EXPECT_TRUE(Near(At({1.8f, -2.5f, 0}), {0, 0, 0}));    // ... and nowhere else
  // Without the mask the whole sprite shows.
  maskObject.SetActive(false);
  Capture("masked_sprite_no_mask");
  EXPECT_TRUE(Near(At({0, 0, 0}), {0, 255, 0}));
  EXPECT_TRUE(Near(At({1.8f, -2.5f, 0}), {0, 0, 0}));    // inside-only with no mask: nothing
}

TEST_P(SceneRender, FlipsMirrorThePicture) {
  camera->transform().localPosition = {0, 0, -10};
  // Many texels wide: SDL's software triangle filler spreads a texture over one texel less than its
  // width, which only shows on tiny textures.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect left{0, 0, 32, 32}, right{32, 0, 32, 32};
  SDL_FillRect(surface, &left, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
  SDL_FillRect(surface, &right, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
  auto texture = Texture::FromSurface(surface, "pair");
  texture->SetSmooth(false);
  GameObject& a = GameObject::Create("Plain");
  a.transform().localPosition = {0, 2, 0};
  a.AddComponent<SpriteRenderer>(Sprite::FromTexture(texture, 16.0f));
  GameObject& b = GameObject::Create("Flipped");
  b.transform().localPosition = {0, -2, 0};
  b.AddComponent<SpriteRenderer>(Sprite::FromTexture(texture, 16.0f)).flipX = true;
  Capture("flip");
  EXPECT_TRUE(Near(At({-1, 2, 0}), {255, 0, 0}));
  EXPECT_TRUE(Near(At({1, 2, 0}), {0, 0, 255}));
  EXPECT_TRUE(Near(At({-1, -2, 0}), {0, 0, 255}));
  EXPECT_TRUE(Near(At({1, -2, 0}), {255, 0, 0}));
}

TEST_P(SceneRender, ParticlesDrawAsCameraFacingQuads) {
  camera->transform().localPosition = {0, 0, -10};
  camera->transform().localEulerAngles = {0, 30, 0};  // turned: the quads still face the camera
  GameObject& emitter = GameObject::Create("Emitter");
  emitter.transform().localPosition = camera->transform().localPosition + camera->Forward() * 10;
  auto& ps = emitter.AddComponent<ParticleSystem>(10, 99u);
  ps.rateOverTime = 0;
  ps.startSpeed = 0.0f;
  ps.startSize = 2.0f;
  ps.startColor = Color(1, 0.5f, 0, 1);
  ps.bursts = {{0, 3}};
  Capture("particles");
  EXPECT_EQ(ps.ParticleCount(), 3);
  EXPECT_TRUE(Near(At(emitter.transform().Position()), {255, 128, 0}));
  // A square of 2 units facing the camera: 0.9 units off centre along the camera's axes is inside,
  // 1.1 outside.
  const Vector3 c = emitter.transform().Position();
  EXPECT_TRUE(Near(At(c + camera->Right() * 0.9f), {255, 128, 0}));
  EXPECT_TRUE(Near(At(c + camera->Right() * 1.1f), {0, 0, 0}));
  EXPECT_TRUE(Near(At(c + camera->Up() * 0.9f), {255, 128, 0}));
  ps.Clear();
  Capture("particles_cleared");
  EXPECT_TRUE(Near(At(c), {0, 0, 0}));
}

TEST(SceneRenderOffscreen, AQuadReachingFarPastTheCanvasFillsWhatTheCanvasShowsOfIt) {
  // A fretboard seen from above its near end, the camera tilted up along it, at the game's output size:
  // the board's nearest strip reaches more than twice the canvas' height below it, which the software
  // renderer cannot draw unclipped (it reads past its buffers).
  RenderDeviceOptions options;
  options.headless = true;
  std::string error;
  auto device = RenderDevice::Create(options, error);
  ASSERT_TRUE(device) << error;
  World world;
  device->Install(world);
  auto& camera = GameObject::Create("Camera").AddComponent<Camera>();
  camera.transform().localPosition = {0, -6.66f, -8.7f};
  camera.transform().localEulerAngles = {-55, 0, 0};
  camera.nearClipPlane = 0.5f;
  camera.farClipPlane = 200;
  camera.backgroundColor = Color(0, 0, 0, 1);
  GameObject& board = GameObject::Create("Board");
  board.transform().localPosition = {0, -8, 0};
  board.transform().localScale = {1, 12.6f, 1};
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 512, 1024, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 51, 204, 77, 255));
  board.AddComponent<SpriteRenderer>(
      Sprite::Create(Texture::FromSurface(surface, "board"), {0, 0, 512, 1024}, {0.5f, 0}, 512 / 5.4f));
  world.RunFrame(1.0 / 60);
  PixelImage image;
  ASSERT_TRUE(device->ReadPixels(image, &error)) << error;
  for (int y : {image.height - 2, image.height * 3 / 4, image.height / 2})
    EXPECT_TRUE(Near(image.At(image.width / 2, y), {51, 204, 77}, 4)) << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(Outputs, SceneRender, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Offscreen" : "Window"; });

TEST(SceneRenderOffscreen, ALargeTextureReachingFarBeyondTheOutputIsCutToTheCanvas) {
  // A long board seen from close behind and above, as a rhythm game's camera sees its fretboard: its near
  // end projects far outside the output. Drawn whole, its triangles with a texture this large overflow
  // SDL's software rasteriser (a crash); cut to the canvas they draw as they should.
  World world;
  RenderDeviceOptions options;
  options.headless = true;
  options.width = 540;
  options.height = 960;
  std::string error;
  auto device = RenderDevice::Create(options, error);
  ASSERT_TRUE(device) << error;
  device->Install(world);
  GameObject& cameraObject = GameObject::Create("Camera");
  cameraObject.transform().localPosition = {0, -5.5f, -8};
  cameraObject.transform().localEulerAngles = {-55, 0, 0};
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = Color(0, 0, 0, 1);
  camera.nearClipPlane = 0.5f;
  camera.farClipPlane = 200;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 512, 1024, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 120, 40, 255));
  GameObject& board = GameObject::Create("Board");
  board.transform().localPosition = {0, -8, 0};
  board.transform().localScale = {1, 12.6f, 1};  // 5.4 wide, 136 long
  board.AddComponent<SpriteRenderer>(
      Sprite::Create(Texture::FromSurface(surface, "board"), {0, 0, 512, 1024}, {0.5f, 0}, 512 / 5.4f));
  world.RunFrame(1.0 / 60);
  PixelImage image;
  ASSERT_TRUE(device->ReadPixels(image, &error)) << error;
  auto at = [&](Vector3 p) {
    const Vector3 screen = camera.WorldToScreenPoint(p);
    const SDL_FPoint pixel = camera.ScreenToOutputPixel({screen.x, screen.y});
    return image.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
  };
  EXPECT_TRUE(Near(at({0, 0, 0}), {200, 120, 40}));
  EXPECT_TRUE(Near(at({0, 30, 0}), {200, 120, 40}));
  EXPECT_TRUE(Near(at({2, 2, 0}), {200, 120, 40}));
  EXPECT_TRUE(Near(at({4, 30, 0}), {0, 0, 0}));  // beside the board: background
}

}  // namespace
}  // namespace Platform
