// A settings-like panel built from the interface kit, drawn in a portrait window (a virtual display under the
// launcher) with the texts of every interface language and saved under test_output/ for a person to look at.
// Checked where a player looks: each text's ink stays inside its box, the switch shows its state and the
// slider's fill ends where its value says.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/content_system.h"
#include "platform/core/application.h"
#include "platform/render/pictures.h"
#include "platform/render/render_device.h"
#include "platform/ui/button.h"
#include "platform/ui/rich_label.h"
#include "platform/ui/slider.h"
#include "scenes/ui_kit/ui_kit.h"
#include "widgets/button_toggle.h"
#include "tests/platform/render/display_check.h"
#include "tests/platform/ui/ui_fixture.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::PixelImage;
using Platform::Rect;
using Platform::TextAnchor;
using Platform::Vector2;

// The longest texts a settings panel shows, per language.
struct Language {
  // Names both the test instance and its saved picture, so each row needs its own code, made only
  // of characters that gtest accepts in a test name.
  const char* code;
  const char* title;
  const char* music;
  const char* speed;
  const char* button;
};
// Every row becomes one run of the whole test. The words differ a lot in length between rows,
// which is what puts the boxes under strain.
const Language kLanguages[] = {
    {"en", "SETTINGS", "Music", "Note speed", "Restore purchases"},
    {"fr", "PARAMÈTRES", "Musique", "Vitesse des notes", "Restaurer les achats"},
    {"de", "EINSTELLUNGEN", "Musik", "Notengeschwindigkeit", "Käufe wiederherstellen"},
    {"it", "IMPOSTAZIONI", "Musica", "Velocità delle note", "Ripristina acquisti"},
    {"pt", "CONFIGURAÇÕES", "Música", "Velocidade das notas", "Restaurar compras"},
    {"ru", "НАСТРОЙКИ", "Музыка", "Скорость нот", "Восстановить покупки"},
    {"es", "CONFIGURACIÓN", "Música", "Velocidad de las notas", "Restaurar compras"},
};

// Opens a real window for each language. The test works by comparing pictures: Shot draws and
// reads back a frame, Difference turns two frames into a canvas rect, and Inside checks that rect
// against an element's own.
class UiKitScreenshotTest : public Platform::UiFixture, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    std::string why;
    // gtest calls TearDown even after a skip here. previousContent is still empty then, which is
    // how TearDown knows to leave the content path alone.
    if (!Platform::DisplayAvailable(why)) GTEST_SKIP() << why;
    previousContent = Platform::Application::ContentPath();
    Platform::Application::SetContentPath(std::string(KOVO_BINARY_DIR) + "/content");
    // The path is set before the content system is configured, and cached pictures are dropped
    // last, so that this test draws from the build's content.
    Platform::ContentSystem::Instance().Configure(Platform::ContentSystem::DefaultSettings());
    Platform::Pictures::Clear();
    std::string error;
    device = Platform::OpenWindow(540, 960, "Kovo interface kit", error);
    if (!device) GTEST_SKIP() << "No window: " << error;
    device->Install(world);
    outDir = std::filesystem::path(KOVO_BINARY_DIR) / "test_output";
    std::filesystem::create_directories(outDir);
  }
  // Runs after a skipped SetUp as well, so it has to cope with a null device and an empty
  // previousContent.
  void TearDown() override {
    device.reset();
    if (!previousContent.empty()) Platform::Application::SetContentPath(previousContent);
    Platform::ContentSystem::Instance().Configure(Platform::ContentSystem::DefaultSettings());
    Platform::Pictures::Clear();
  }
  // Draws one frame before reading, so changes made to elements just before the call are in the
  // picture. A failed read is reported but does not stop the test, since a function that returns a
  // value cannot use ASSERT.
  PixelImage Shot() {
    Frame();
    PixelImage image;
    std::string error;
    EXPECT_TRUE(device->ReadPixels(image, &error)) << error;
    return image;
  }
  // Takes a point in canvas units and cuts the pixel position down to whole numbers. The point
  // must lie within the picture.
  SDL_Color At(const PixelImage& image, Vector2 canvasPoint) const {
    const SDL_FPoint p = Platform::Canvas::ToPixels(device->CanvasViewport(), canvasPoint);
    return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  // The canvas rect around the pixels that differ between two pictures; empty when none do.
  Rect Difference(const PixelImage& a, const PixelImage& b) const {
    // The box starts inside out, so the first differing pixel sets all four sides, and x1 still at
    // -1 means that none was found.
    int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
    // The loop runs over the size of the first picture, so the second must be at least as large.
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        const SDL_Color p = a.At(x, y), q = b.At(x, y);
        // Small colour shifts are ignored: 8 on each of three channels makes 24 and is skipped, 25
        // counts. Alpha is not compared.
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= 24) continue;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    if (x1 < 0) return {};
    const SDL_Rect vp = device->CanvasViewport();
    const float scale = static_cast<float>(vp.w) / Platform::Canvas::kReferenceWidth;
    // Pixel rows run downwards and canvas y upwards, so the lowest row y1 gives the rect's bottom.
    // In a viewport of 540x960 at the origin with scale 0.5, rows 950 to 959 give y = 0 and height
    // 10 / 0.5 = 20. The + 1 is there because both end rows belong to the box.
    return {static_cast<float>(x0 - vp.x) / scale, static_cast<float>(vp.y + vp.h - 1 - y1) / scale,
            static_cast<float>(x1 - x0 + 1) / scale, static_cast<float>(y1 - y0 + 1) / scale};
  }
  static Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }
  // Touching edges count as inside. An empty rect sits at the origin, so callers check the width
  // separately to learn that something was drawn at all.
  static bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.XMax() <= outer.XMax() && inner.YMax() <= outer.YMax();
  }

  std::unique_ptr<Platform::RenderDevice> device;
  std::filesystem::path outDir;
  std::string previousContent;
};

TEST_P(UiKitScreenshotTest, ASettingsPanelKeepsEveryTextInItsBoxAndShowsItsControls) {
  const Language& language = GetParam();
  Platform::Transform& canvas = MakeCanvas("Canvas").transform();
  UiKit::AddFlat(UiKit::Fill("Background", canvas), Color(0.05f, 0.04f, 0.12f));
  Platform::Image& panel = UiKit::Panel("Panel", canvas, UiPlace::Centre({540, 960}, {900, 1100}));
  Platform::Transform& p = panel.transform();
  // The ribbon's centre hangs 30 below the panel's top edge. Being 130 high, it sticks out 65 - 30
  // = 35 units above the panel.
  Platform::RichLabel& title = UiKit::Ribbon(p, language.title, UiPlace::At({0.5f, 1}, {0.5f, 0.5f}, {0, -30}, {560, 130}),
                                             UiKit::TextStyle::Outlined(72, Color(1, 0.92f, 0.6f)));
  ButtonToggle& music = UiKit::Switch("Music", p, UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -200}, {760, 96}), language.music);
  music.Unselectable = true;
  Platform::RichLabel& speedLabel = UiKit::Text("SpeedLabel", p, language.speed, UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -360}, {760, 80}),
                                                UiKit::TextStyle::Outlined(48, Color::White(), TextAnchor::MiddleLeft, 3));
  Platform::Slider& speed = UiKit::Slider("Speed", p, UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -470}, {700, 48}), nullptr);
  // The colour samples near the end rely on this value: one is taken at 0.2 of the track and the
  // other at 0.9, on either side of 0.6.
  speed.SetValue(0.6f);
  int restores = 0;
  Platform::Button& restore = UiKit::WideButton("Restore", p, "ui/btn_wide_blue", UiPlace::At({0.5f, 0}, {0.5f, 0}, {0, 260}, {600, 140}),
                                                language.button, [&] { ++restores; });
  UiKit::RoundButton("Back", p, "ui/btn_back", UiPlace::At({0.5f, 0}, {0.5f, 0}, {0, 60}, {150, 150}), "", [] {});
  // The switch's label is a sibling of the toggle, so it is reached through the parent row, while
  // the wide button's text is its own child. The back button has an empty caption and is left out.
  std::vector<Platform::RichLabel*> texts = {&title, &speedLabel,
                                             music.transform().Parent()->Find("Label")->gameObject().GetComponent<Platform::RichLabel>(),
                                             restore.transform().Find("Text")->gameObject().GetComponent<Platform::RichLabel>()};
  // The baseline for every later comparison, so it is taken with all texts in place and the switch
  // still off.
  const PixelImage off = Shot();
  std::string error;
  ASSERT_TRUE(device->SaveScreenshot((outDir / ("ui_kit_" + std::string(language.code) + ".png")).string(), &error)) << error;

  // Each text's ink, found by drawing the panel once without it, stays inside its box (its outline and shadow,
  // a few units, aside).
  for (Platform::RichLabel* text : texts) {
    SCOPED_TRACE(text->Text());
    // A copy, because the label's own text is blanked on the next line and has to be put back.
    const std::string words = text->Text();
    text->SetText("");
    const PixelImage without = Shot();
    // Restored before the next text is tried. Otherwise the next picture would lack two texts and
    // the ink rect would span both.
    text->SetText(words);
    const Rect ink = Difference(off, without);
    const Rect box = text->rectTransform()->WorldRect();
    // Catches a text that was not drawn at all, for which the ink rect is empty.
    EXPECT_GT(ink.width, 0);
    EXPECT_TRUE(Inside(ink, Grown(box, 10))) << "ink " << ink.x << "," << ink.y << " " << ink.width << "x" << ink.height
                                             << " box " << box.x << "," << box.y << " " << box.width << "x" << box.height;
  }

  // The switch shows its state: clicking it changes what is drawn where it stands.
  const Rect switchRect = music.transform().gameObject().GetComponent<Platform::RectTransform>()->WorldRect();
  Tap(1, switchRect.Center());
  ASSERT_TRUE(music.IsSelected());
  // All texts are back by now, so this picture should differ from the baseline only at the switch.
  const PixelImage on = Shot();
  EXPECT_GT(Difference(off, on).width, switchRect.width / 3);
  EXPECT_TRUE(Inside(Difference(off, on), Grown(switchRect, 2)));

  // The fill ends at 60% of the fill area: the track looks alike on both sides of it only past the knob.
  const Platform::Transform* area = speed.transform().Find("FillArea");
  ASSERT_NE(area, nullptr);
  const Rect fillArea = area->gameObject().GetComponent<Platform::RectTransform>()->WorldRect();
  // With the value at 0.6, the point at 0.2 lies on the fill and the one at 0.9 on the bare track,
  // well to the right of the knob.
  const SDL_Color filled = At(on, {fillArea.x + fillArea.width * 0.2f, fillArea.Center().y});
  const SDL_Color empty = At(on, {fillArea.x + fillArea.width * 0.9f, fillArea.Center().y});
  EXPECT_GT(std::abs(filled.r - empty.r) + std::abs(filled.g - empty.g) + std::abs(filled.b - empty.b), 60);

  // Exactly one call also shows that the earlier tap on the switch did not reach this button.
  Tap(1, restore.transform().gameObject().GetComponent<Platform::RectTransform>()->WorldRect().Center());
  EXPECT_EQ(restores, 1);
}

std::string LanguageName(const ::testing::TestParamInfo<Language>& language) { return language.param.code; }
INSTANTIATE_TEST_SUITE_P(EveryLanguage, UiKitScreenshotTest, ::testing::ValuesIn(kLanguages), LanguageName);

}  // namespace
}  // namespace Kovo
