// Draws an interface in a real window (a virtual display under xvfb-run), saves it as a PNG and checks
// pixels: text ink where the labels are, and a button whose tint and handler react to a synthetic click;
// text under scaled and faded ancestors, drawn in software and through SDL.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/input/sdl_input_source.h"
#include "platform/render/render_device.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rich_label.h"
#include "tests/platform/ui/ui_fixture.h"

namespace Platform {
namespace {

class UiRenderTest : public UiFixture {
 protected:
  std::unique_ptr<RenderDevice> device;

  void SetUp() override {
    RenderDeviceOptions options;
    options.width = 540;
    options.height = 960;
    options.title = "Kovo interface test";
    std::string error;
    device = RenderDevice::Create(options, error);
    if (!device) GTEST_SKIP() << "No display to open a window on: " << error;
    device->Install(world);
  }

  // Pixel of the output at a canvas point.
  SDL_Color At(const PixelImage& image, Vector2 canvasPoint) const {
    SDL_FPoint p = Canvas::ToPixels(device->CanvasViewport(), canvasPoint);
    return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  // Pixels in a canvas rect that differ clearly from a colour.
  int PixelsDifferentFrom(const PixelImage& image, const Rect& r, SDL_Color background) const {
    SDL_Rect vp = device->CanvasViewport();
    SDL_FPoint a = Canvas::ToPixels(vp, {r.x, r.YMax()});
    SDL_FPoint b = Canvas::ToPixels(vp, {r.XMax(), r.y});
    int count = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
        SDL_Color c = image.At(x, y);
        if (std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b) > 90) ++count;
      }
    return count;
  }
};

TEST_F(UiRenderTest, LabelsInLatinAndCyrillicAndAButtonThatReactsToAClick) {
  Canvas& canvas = MakeCanvas("Canvas");
  GameObject& background = MakeBox("background", canvas.transform(), 0, 0, 1080, 1920);
  background.GetComponent<Image>()->SetColor(Color(0.1f, 0.1f, 0.3f));
  background.GetComponent<Image>()->SetRaycastTarget(false);

  auto addLabel = [&](const char* name, const char* text, float y) -> Label& {
    GameObject& object = GameObject::Create(name, &canvas.transform());
    auto& rt = object.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({1000, 150});
    rt.SetAnchoredPosition({40, y});
    auto& label = object.AddComponent<Label>();
    label.SetText(text);
    label.SetFontSize(96);
    label.SetAlignment(TextAnchor::MiddleLeft);
    label.SetRaycastTarget(false);
    return label;
  };
  Label& latin = addLabel("latin", "Hello, player!", 1600);
  Label& cyrillic = addLabel("cyrillic", "Привет, игрок!", 1400);
  GameObject& richObject = GameObject::Create("rich", &canvas.transform());
  auto& richRect = richObject.AddComponent<RectTransform>();
  richRect.SetAnchors({0, 0}, {0, 0});
  richRect.SetPivot({0, 0});
  richRect.SetSizeDelta({1000, 150});
  richRect.SetAnchoredPosition({40, 1200});
  auto& rich = richObject.AddComponent<RichLabel>();
  rich.SetText("Счёт: 12 345");
  rich.SetFontSize(90);
  rich.SetFont(Font::DefaultBold());
  rich.SetColor(Color(1, 0.85f, 0.2f));
  rich.SetMaterial({"Outline", Color::Black(), 5, Color(0, 0, 0, 0.6f), {6, -6}});
  rich.SetRaycastTarget(false);

  GameObject& buttonObject = MakeBox("button", canvas.transform(), 340, 400, 400, 200);
  buttonObject.GetComponent<Image>()->SetColor(Color(0.9f, 0.2f, 0.2f));
  auto& button = buttonObject.AddComponent<Button>();
  ColorBlock colors;
  colors.pressed = Color(0.3f, 0.3f, 0.3f);
  button.SetColors(colors);
  int clicks = 0;
  button.AddListener([&] { ++clicks; });

  Frame();
  PixelImage idle;
  std::string error;
  ASSERT_TRUE(device->ReadPixels(idle, &error)) << error;
  ASSERT_TRUE(device->SaveScreenshot(std::string(KOVO_BINARY_DIR) + "/ui_render_test.png", &error)) << error;

  const SDL_Color navy{26, 26, 77, 255};
  const SDL_Color bg = At(idle, {20, 20});
  EXPECT_NEAR(bg.r, navy.r, 2);
  EXPECT_NEAR(bg.b, navy.b, 2);
  // Ink where the text is, none in the empty band between the lines.
  EXPECT_GT(PixelsDifferentFrom(idle, latin.rectTransform()->WorldRect(), navy), 800);
  EXPECT_GT(PixelsDifferentFrom(idle, cyrillic.rectTransform()->WorldRect(), navy), 800);
  EXPECT_GT(PixelsDifferentFrom(idle, richRect.WorldRect(), navy), 800);
  EXPECT_EQ(PixelsDifferentFrom(idle, {40, 1000, 1000, 150}, navy), 0);
  // The label's right part is empty: the text is left-aligned and shorter than its rect.
  EXPECT_EQ(PixelsDifferentFrom(idle, {900, 1600, 140, 150}, navy), 0);
  const SDL_Color red = At(idle, {540, 500});
  EXPECT_GT(red.r, 200);
  EXPECT_LT(red.g, 80);

  // Idle frames rasterise nothing again.
  const auto rasters = latin.RasterCount() + cyrillic.RasterCount() + rich.RasterCount();
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(latin.RasterCount() + cyrillic.RasterCount() + rich.RasterCount(), rasters);

  // A synthetic finger press darkens the button; the release clicks it.
  Script().Push(InputEvent::PointerDown(1, {540, 500}));
  Frame();
  PixelImage pressed;
  ASSERT_TRUE(device->ReadPixels(pressed, &error)) << error;
  const SDL_Color dark = At(pressed, {540, 500});
  EXPECT_LT(dark.r, 100);
  EXPECT_EQ(clicks, 0);
  Script().Push(InputEvent::PointerUp(1, {540, 500}));
  Frame();
  EXPECT_EQ(clicks, 1);
  PixelImage released;
  ASSERT_TRUE(device->ReadPixels(released, &error)) << error;
  EXPECT_GT(At(released, {540, 500}).r, 200);
  EXPECT_EQ(CanvasRenderer::LastQuadCount(), 5u);  // background, three labels, the button
}

TEST_F(UiRenderTest, MasksClipScrolledContent) {
  Canvas& canvas = MakeCanvas("Canvas");
  GameObject& viewport = MakeBox("viewport", canvas.transform(), 100, 100, 400, 400);
  viewport.GetComponent<Image>()->SetColor(Color::Black());
  viewport.AddComponent<RectMask>();
  GameObject& row = MakeBox("row", viewport.transform(), 0, 300, 400, 400);  // half of it above the viewport
  row.GetComponent<Image>()->SetColor(Color(0, 1, 0));
  Frame();
  PixelImage image;
  std::string error;
  ASSERT_TRUE(device->ReadPixels(image, &error)) << error;
  EXPECT_GT(At(image, {300, 450}).g, 200);  // inside the viewport
  EXPECT_LT(At(image, {300, 600}).g, 50);   // clipped above it
}

}  // namespace
}  // namespace Platform

namespace Platform {
namespace {

TEST(UiPointerMapping, WindowPointersLandWhereTheCanvasIsDrawn) {
  World world;
  RenderDeviceOptions options;
  options.width = 960;  // landscape: the portrait canvas gets bars left and right
  options.height = 540;
  std::string error;
  auto device = RenderDevice::Create(options, error);
  if (!device) GTEST_SKIP() << "No display to open a window on: " << error;
  auto input = InputSystem::Install(world, true);
  GameObject::Create("EventSystem").AddComponent<EventSystem>();

  int w = 0, h = 0;
  SDL_GetWindowSize(device->Window(), &w, &h);
  const SDL_Rect vp = device->CanvasViewport();
  const float sx = static_cast<float>(w) / static_cast<float>(device->OutputWidth());
  const float sy = static_cast<float>(h) / static_cast<float>(device->OutputHeight());
  ASSERT_GT(vp.x, 0);

  struct Case {
    float fx, fy;          // point inside the drawn canvas, as fractions from its top-left
    Vector2 canvas;        // expected canvas units
  };
  const Case cases[] = {{0, 0, {0, 1920}}, {0.5f, 0.5f, {540, 960}}, {1, 1, {1080, 0}}, {0.25f, 0.75f, {270, 480}}};
  for (const auto& c : cases) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.windowID = SDL_GetWindowID(device->Window());
    e.button.x = static_cast<int>(std::lround((static_cast<float>(vp.x) + c.fx * static_cast<float>(vp.w)) * sx));
    e.button.y = static_cast<int>(std::lround((static_cast<float>(vp.y) + c.fy * static_cast<float>(vp.h)) * sy));
    std::vector<InputEvent> out;
    input->Sdl()->Translate(e, out);
    ASSERT_EQ(out.size(), 1u);
    // Within a window pixel of the expected point.
    const float unitsPerPixel = 1080.0f / (static_cast<float>(vp.w) * sx);
    EXPECT_NEAR(out[0].position.x, c.canvas.x, unitsPerPixel);
    EXPECT_NEAR(out[0].position.y, c.canvas.y, unitsPerPixel);
  }
}

}  // namespace
}  // namespace Platform

namespace Platform {
namespace {

TEST(UiCanvasScaling, TheReferenceCanvasFillsTheLetterboxedViewport) {
  World world;
  RenderDeviceOptions options;
  options.headless = true;  // drawn in memory: needs no display
  options.width = 960;
  options.height = 540;
  std::string error;
  auto device = RenderDevice::Create(options, error);
  ASSERT_NE(device, nullptr) << error;
  device->Install(world);
  GameObject& root = GameObject::Create("Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  // The lower-left quarter of the canvas, in green.
  GameObject& box = GameObject::Create("box", &root.transform());
  auto& rt = box.AddComponent<RectTransform>();
  rt.SetAnchors({0, 0}, {0.5f, 0.5f});
  rt.SetSizeDelta({0, 0});
  box.AddComponent<Image>().SetColor(Color(0, 1, 0));
  world.RunFrame(1.0 / 60);

  PixelImage image;
  ASSERT_TRUE(device->ReadPixels(image, &error)) << error;
  const SDL_Rect vp = device->CanvasViewport();  // 304 x 540 in the middle of 960 x 540
  EXPECT_EQ(vp.w, 304);
  EXPECT_EQ(vp.h, 540);
  auto green = [&](int x, int y) { return image.At(x, y).g > 200; };
  EXPECT_TRUE(green(vp.x + 2, vp.y + vp.h - 3));                // bottom-left corner of the canvas
  EXPECT_TRUE(green(vp.x + vp.w / 2 - 3, vp.y + vp.h / 2 + 3));  // just inside the quarter's top-right
  EXPECT_FALSE(green(vp.x + vp.w / 2 + 3, vp.y + vp.h / 2 + 3));
  EXPECT_FALSE(green(vp.x + 2, vp.y + vp.h / 2 - 3));
  EXPECT_FALSE(green(vp.x - 3, vp.y + vp.h - 3));                // the bar left of the canvas
}

}  // namespace
}  // namespace Platform

namespace Platform {
namespace {

TEST(UiFilledImage, ARadialFillDrawsOnlyItsSweep) {
  World world;
  RenderDeviceOptions options;
  options.headless = true;
  std::string error;
  auto device = RenderDevice::Create(options, error);  // 540 x 960: half a pixel per canvas unit
  ASSERT_NE(device, nullptr) << error;
  device->Install(world);
  GameObject& root = GameObject::Create("Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  GameObject& ring = GameObject::Create("ring", &root.transform());
  ring.AddComponent<RectTransform>().SetSizeDelta({400, 400});  // centred on the canvas
  auto& image = ring.AddComponent<Image>();
  image.SetColor(Color(1, 1, 0));
  image.SetType(Image::Type::Filled);
  image.SetFillMethod(Image::FillMethod::Radial360);
  image.SetFillOrigin(2);  // top
  image.SetFillAmount(0.25f);
  world.RunFrame(1.0 / 60);
  PixelImage pixels;
  ASSERT_TRUE(device->ReadPixels(pixels, &error)) << error;
  auto lit = [&](float cx, float cy) {
    SDL_FPoint p = Canvas::ToPixels(device->CanvasViewport(), {cx, cy});
    return pixels.At(static_cast<int>(p.x), static_cast<int>(p.y)).r > 200;
  };
  EXPECT_TRUE(lit(640, 1060));   // upper right: the first quarter clockwise from the top
  EXPECT_FALSE(lit(440, 1060));  // upper left
  EXPECT_FALSE(lit(640, 860));   // lower right
  image.SetFillAmount(0.75f);
  world.RunFrame(1.0 / 60);
  ASSERT_TRUE(device->ReadPixels(pixels, &error)) << error;
  EXPECT_TRUE(lit(640, 860));
  EXPECT_TRUE(lit(440, 860));
  EXPECT_FALSE(lit(440, 1060));
}

}  // namespace
}  // namespace Platform

namespace Platform {
namespace {

// Text drawn under scaled and faded ancestors, in both ways the canvas reaches the screen: filled in
// software into the headless device's surface, and through SDL's renderer in a window (an accelerated
// driver where the display has one).
enum class Output { Software, Window };

class TransformedTextTest : public testing::TestWithParam<Output> {
 protected:
  World world;
  std::unique_ptr<RenderDevice> device;
  GameObject* fader = nullptr;  // an ancestor canvas group
  GameObject* panel = nullptr;  // scaled like a results panel popping in
  CanvasGroup* outerGroup = nullptr;
  CanvasGroup* innerGroup = nullptr;
  Label* label = nullptr;
  RichLabel* rich = nullptr;
  static constexpr Vector2 kPanelSize{900, 500};

  void SetUp() override {
    RenderDeviceOptions options;
    options.headless = GetParam() == Output::Software;
    options.title = "Kovo transformed text test";
    std::string error;
    device = RenderDevice::Create(options, error);  // 540 x 960: half a pixel per canvas unit
    if (!device) {
      if (GetParam() == Output::Window) GTEST_SKIP() << "No display to open a window on: " << error;
      FAIL() << error;
    }
    if (GetParam() == Output::Software) {
      ASSERT_NE(device->SoftwareTarget(), nullptr);
    }
    device->Install(world);

    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    GameObject& background = GameObject::Create("background", &root.transform());
    background.AddComponent<RectTransform>().Stretch();
    background.AddComponent<Image>().SetColor(Color::Black());
    fader = &GameObject::Create("fader", &root.transform());
    fader->AddComponent<RectTransform>().Stretch();
    outerGroup = &fader->AddComponent<CanvasGroup>();
    panel = &GameObject::Create("panel", &fader->transform());
    panel->AddComponent<RectTransform>().SetSizeDelta(kPanelSize);  // centred, pivot in the middle
    innerGroup = &panel->AddComponent<CanvasGroup>();

    GameObject& top = GameObject::Create("label", &panel->transform());
    auto& topRect = top.AddComponent<RectTransform>();
    topRect.SetAnchors({0, 0.5f}, {1, 1});
    topRect.SetSizeDelta({0, 0});
    label = &top.AddComponent<Label>();
    label->SetText("1140 Max combo");
    label->SetFont(Font::DefaultBold());
    label->SetFontSize(84);
    label->SetWrap(false);
    label->SetAlignment(TextAnchor::MiddleCenter);
    GameObject& bottom = GameObject::Create("rich", &panel->transform());
    auto& bottomRect = bottom.AddComponent<RectTransform>();
    bottomRect.SetAnchors({0, 0}, {1, 0.5f});
    bottomRect.SetSizeDelta({0, 0});
    rich = &bottom.AddComponent<RichLabel>();
    rich->SetText("Next");
    rich->SetFont(Font::DefaultBold());
    rich->SetFontSize(140);
    rich->SetColor(Color(1, 0.85f, 0.2f));
    rich->SetMaterial({"Outline", Color(0.3f, 0.1f, 0), 6, Color(0.2f, 0.2f, 0.2f, 0.8f), {8, -8}});
    rich->SetAlignment(TextAnchor::MiddleCenter);
  }

  struct Ink {
    int pixels = 0;
    int brightest = 0;   // largest channel of any pixel
    Rect bounds{};       // canvas units around every inked pixel
  };

  // Draws a frame and measures what differs from the black background; saves it when named.
  Ink Draw(const char* name = nullptr) {
    world.RunFrame(1.0 / 60);
    PixelImage image;
    std::string error;
    EXPECT_TRUE(device->ReadPixels(image, &error)) << error;
    if (name) {
      const std::string suffix = GetParam() == Output::Software ? "software" : "window";
      device->SaveScreenshot(std::string(KOVO_BINARY_DIR) + "/transformed_text_" + name + "_" + suffix + ".png");
    }
    const SDL_Rect vp = device->CanvasViewport();
    const float unitsPerPixel = Canvas::kReferenceWidth / static_cast<float>(vp.w);
    Ink ink;
    int x0 = vp.w, y0 = vp.h, x1 = -1, y1 = -1;
    for (int y = vp.y; y < vp.y + vp.h; ++y)
      for (int x = vp.x; x < vp.x + vp.w; ++x) {
        const SDL_Color c = image.At(x, y);
        const int top = std::max({c.r, c.g, c.b});
        if (top <= 24) continue;
        ++ink.pixels;
        ink.brightest = std::max(ink.brightest, top);
        x0 = std::min(x0, x - vp.x);
        x1 = std::max(x1, x - vp.x);
        y0 = std::min(y0, y - vp.y);
        y1 = std::max(y1, y - vp.y);
      }
    if (ink.pixels > 0) {
      // Pixel rows grow downwards, canvas y upwards.
      ink.bounds = {static_cast<float>(x0) * unitsPerPixel, Canvas::kReferenceHeight - static_cast<float>(y1 + 1) * unitsPerPixel,
                    static_cast<float>(x1 + 1 - x0) * unitsPerPixel, static_cast<float>(y1 + 1 - y0) * unitsPerPixel};
    }
    return ink;
  }

  // The bounds lie within the rect, give or take a pixel of rounding.
  static void ExpectInside(const Rect& bounds, const Rect& rect) {
    const float slack = 2 * Canvas::kReferenceWidth / 540.0f;
    EXPECT_GE(bounds.x, rect.x - slack);
    EXPECT_LE(bounds.XMax(), rect.XMax() + slack);
    EXPECT_GE(bounds.y, rect.y - slack);
    EXPECT_LE(bounds.YMax(), rect.YMax() + slack);
  }
};

TEST_P(TransformedTextTest, TextScalesAndFadesWithItsAncestors) {
  SCOPED_TRACE("render driver " + device->DriverName());
  const Rect fullRect = panel->GetComponent<RectTransform>()->WorldRect();
  const Ink full = Draw("scale1");
  ASSERT_GT(full.pixels, 2000);
  EXPECT_GT(full.brightest, 240);
  ExpectInside(full.bounds, fullRect);
  EXPECT_GT(full.bounds.width, 0.6f * kPanelSize.x);  // the test would prove little with tiny text
  const auto rasters = label->RasterCount() + rich->RasterCount();

  // Half scale: the text fits in the half-size rect, at half its width and height.
  panel->transform().localScale = {0.5f, 0.5f, 1};
  const Ink half = Draw("scale05");
  const Rect halfRect = panel->GetComponent<RectTransform>()->WorldRect();
  EXPECT_NEAR(halfRect.width, kPanelSize.x / 2, 1e-3f);
  ExpectInside(half.bounds, halfRect);
  EXPECT_NEAR(half.bounds.width, full.bounds.width / 2, 8);
  EXPECT_NEAR(half.bounds.height, full.bounds.height / 2, 8);
  // Scaled about the panel's pivot, its centre: the ink's offset from it halves too.
  const Vector2 pivot = fullRect.Center();
  EXPECT_NEAR(half.bounds.Center().x - pivot.x, (full.bounds.Center().x - pivot.x) / 2, 4);
  EXPECT_NEAR(half.bounds.Center().y - pivot.y, (full.bounds.Center().y - pivot.y) / 2, 4);
  EXPECT_NEAR(half.pixels, full.pixels / 4, full.pixels / 10);

  // Scale 0, as a panel waiting for its turn: nothing at all.
  panel->transform().localScale = {0, 0, 1};
  EXPECT_EQ(Draw("scale0").pixels, 0);

  // A pop-in over several frames never rasterises the text again.
  for (int frame = 1; frame <= 10; ++frame) {
    const float s = static_cast<float>(frame) / 10;
    panel->transform().localScale = {s, s, 1};
    const Ink grown = Draw();
    ExpectInside(grown.bounds, panel->GetComponent<RectTransform>()->WorldRect());
  }
  EXPECT_EQ(label->RasterCount() + rich->RasterCount(), rasters);

  // Alpha of the ancestor groups multiplies into the text, the rich label's baked colour included.
  struct AlphaCase {
    float outer, inner;
  };
  const AlphaCase alphas[] = {{0.5f, 1}, {1, 0.5f}, {0.5f, 0.5f}, {0, 1}};
  for (const AlphaCase& a : alphas) {
    SCOPED_TRACE(testing::Message() << "group alphas " << a.outer << " and " << a.inner);
    outerGroup->SetAlpha(a.outer);
    innerGroup->SetAlpha(a.inner);
    const Ink faded = Draw();
    const float expected = 255 * a.outer * a.inner;
    if (expected == 0) {
      EXPECT_EQ(faded.pixels, 0);
      continue;
    }
    EXPECT_NEAR(faded.brightest, expected, 6);
  }
}

INSTANTIATE_TEST_SUITE_P(Outputs, TransformedTextTest, testing::Values(Output::Software, Output::Window),
                         [](const testing::TestParamInfo<Output>& param) {
                           return param.param == Output::Software ? std::string("Software") : std::string("Window");
                         });

}  // namespace
}  // namespace Platform
