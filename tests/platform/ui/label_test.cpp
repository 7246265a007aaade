#include "platform/ui/label.h"

#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/font_cache.h"
#include "platform/ui/rich_label.h"

namespace Platform {
namespace {

// Pixels of the label's texture with any coverage.
int InkPixels(const Label& label) {
  auto* self = const_cast<Label*>(&label);
  Texture* texture = self->GeometryTexture();
  // No texture or no surface counts as zero ink, so a comparison fails cleanly instead of
  // dereferencing null.
  if (!texture || !texture->Surface()) return 0;
  SDL_Surface* s = texture->Surface();
  int ink = 0;
  for (int y = 0; y < s->h; ++y) {
    // Rows start pitch bytes apart, which can exceed w * 4 because SDL may pad them, so the row
    // address comes from the pitch.
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) ink += row[x * 4 + 3] > 0 ? 1 : 0;  // RGBA32: alpha is the fourth byte
  }
  return ink;
}

// Where the label's ink lands on the canvas: its quad narrowed to the texture's pixels with any coverage.
Rect InkRect(Label& label) {
  const auto& quads = label.Geometry(1);
  Texture* texture = label.GeometryTexture();
  if (quads.empty() || !texture || !texture->Surface()) return {};
  SDL_Surface* s = texture->Surface();
  int left = s->w, right = -1, top = s->h, bottom = -1;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x)
      if (row[x * 4 + 3] > 32) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  }
  if (right < 0) return {};
  const Vector2 low = quads[0].position[0];
  const float top0 = quads[0].position[2].y;
  return {low.x + static_cast<float>(left), top0 - static_cast<float>(bottom + 1), static_cast<float>(right - left + 1),
          static_cast<float>(bottom - top + 1)};
}

// T is Label or RichLabel. The 800 wide rect is what the wrapping test measures against, and
// callers declare a World before calling this.
template <typename T> T& MakeLabel(const char* text) {
  GameObject& object = GameObject::Create("label");
  auto& rt = object.AddComponent<RectTransform>();
  rt.SetSizeDelta({800, 200});
  auto& label = object.AddComponent<T>();
  label.SetText(text);
  label.SetFontSize(48);
  return label;
}

TEST(Label, EveryLanguagesTextIsCoveredByTheDefaultFonts) {
  // A sentence per interface language, with the letters that language needs beyond plain ASCII.
  const char* samples[] = {
      "Play the song",                                   // en
      "Œuvre à l'écoute : garçon, élève, naïf, où, être", // fr
      "Größe, Übung, Ärger, schön",                      // de
      "Perché più città, è già",                         // it
      "Ação, coração, você, pão, à, ê",                  // pt
      "Съешь же ещё этих мягких французских булок, ЁЖ",  // ru
      "¿Canción? ¡Año! niño, corazón",                   // es
  };
  // The list holds addresses of the font handles, hence the double step (*font)-> below.
  for (const auto* font : {&Font::Default(), &Font::DefaultBold(), &Font::Noto(), &Font::NotoBold()}) {
    TTF_Font* ttf = FontCache::Get((*font)->Path(), 32);
    ASSERT_NE(ttf, nullptr) << (*font)->Path();
    for (const char* sample : samples) {
      // Decode UTF-8 and ask the font for each character.
      const auto* p = reinterpret_cast<const unsigned char*>(sample);
      while (*p) {
        Uint32 cp = *p;
        // The lead byte gives the number of continuation bytes, and the mask strips its length
        // bits. For é (C3 A9) extra is 1, the mask is 0x1F, cp becomes 3, and the loop yields (3
        // << 6) | 0x29 = 0xE9. The samples must be well-formed UTF-8, as nothing here validates
        // them.
        int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
        if (extra) cp &= (0x3Fu >> extra);
        ++p;
        for (int i = 0; i < extra; ++i) cp = (cp << 6) | (*p++ & 0x3Fu);
        EXPECT_TRUE(TTF_GlyphIsProvided32(ttf, cp)) << (*font)->Name() << " lacks U+" << std::hex << cp;
      }
    }
  }
}

TEST(Label, RasterisesLatinAndCyrillicOnlyWhenTheTextChanges) {
  World world;
  Label& label = MakeLabel<Label>("Hello");
  label.Geometry(1);
  // One raster although MakeLabel set both text and font size: the setters do not each cost a
  // redraw.
  EXPECT_EQ(label.RasterCount(), 1u);
  const int latinInk = InkPixels(label);
  EXPECT_GT(latinInk, 200);
  EXPECT_GT(label.RenderedSize().x, 48);

  label.Geometry(1);
  label.SetText("Hello");
  label.SetColor(Color(1, 0, 0, 0.5f));  // colour is applied per vertex
  label.Geometry(1);
  EXPECT_EQ(label.RasterCount(), 1u);

  label.SetText("Привет, мир");
  label.Geometry(1);
  EXPECT_EQ(label.RasterCount(), 2u);
  EXPECT_GT(InkPixels(label), latinInk);

  label.Geometry(0.5f);  // a smaller output rasterises at its own resolution
  EXPECT_EQ(label.RasterCount(), 3u);
  // RenderedSize stays in canvas units while the texture is in output pixels, so the size is
  // scaled by 0.5 before comparing; one pixel is left for rounding.
  EXPECT_NEAR(label.RenderedSize().y * 0.5f, label.GeometryTexture()->Height(), 1.0f);

  label.SetText("");
  EXPECT_TRUE(label.Geometry(1).empty());
}

TEST(Label, WrapsAtTheRectWidthAndAlignsInsideIt) {
  World world;
  Label& label = MakeLabel<Label>("one two three four five six seven eight nine ten");
  label.SetWrap(false);
  label.Geometry(1);
  const Vector2 line = label.RenderedSize();
  // The unwrapped line must overflow the 800 wide rect, or the wrapping checks below would prove
  // nothing.
  EXPECT_GT(line.x, 800);
  label.SetWrap(true);
  label.Geometry(1);
  EXPECT_LE(label.RenderedSize().x, 800);
  EXPECT_GE(label.RenderedSize().y, 2 * line.y - 1);

  label.SetText("Hi");
  label.SetAlignment(TextAnchor::LowerRight);
  const auto& quads = label.Geometry(1);
  ASSERT_EQ(quads.size(), 1u);
  const Rect rect = label.rectTransform()->WorldRect();
  // Corner 3 lies on the right edge and corner 0 on the bottom one; y grows upwards, so rect.y is
  // the bottom.
  EXPECT_NEAR(quads[0].position[3].x, rect.XMax(), 1.0f);
  EXPECT_NEAR(quads[0].position[0].y, rect.y, 1.0f);
  label.SetAlignment(TextAnchor::MiddleCenter);
  const auto& centred = label.Geometry(1);
  EXPECT_NEAR((centred[0].position[0].x + centred[0].position[3].x) / 2, rect.Center().x, 1.0f);
  EXPECT_NEAR((centred[0].position[0].y + centred[0].position[1].y) / 2, rect.Center().y, 1.0f);
}

// The drawn letters end inside the rect, down to the smallest share of the size the label allows.
TEST(Label, FittingDrawsATextTooLargeForItsRectSmallerDownToItsFloor) {
  World world;
  struct Case {
    const char* text;
    bool wrap;
    float floor;
    bool fits;       // its ink inside the 800x200 rect afterwards
    bool shrunk;     // drawn below the 48 asked for
  };
  const Case cases[] = {
      {"Short", false, 20, true, false},
      {"A line far too long to stand in eight hundred units at this size", false, 20, true, true},
      {"A line far too long to stand in eight hundred units at this size", false, 44, false, true},
      {"Wrapped words that need more lines than two hundred units can hold at forty-eight, so they shrink",
       true, 20, true, true},
      {"One\ntwo\nthree\nfour\nfive", false, 20, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Label& label = MakeLabel<Label>(c.text);
    label.SetWrap(c.wrap);
    label.SetFitToRect(true);
    label.SetSmallestFitShare(c.floor / 48);
    const Rect ink = InkRect(label);
    const Rect box = label.rectTransform()->WorldRect();
    const bool inside = ink.x >= box.x - 0.5f && ink.XMax() <= box.XMax() + 0.5f && ink.y >= box.y - 0.5f &&
                        ink.YMax() <= box.YMax() + 0.5f;
    EXPECT_EQ(inside, c.fits) << ink.x << ".." << ink.XMax() << " x " << ink.y << ".." << ink.YMax();
    EXPECT_EQ(label.RenderedFontSize() < 48, c.shrunk) << label.RenderedFontSize();
    EXPECT_GE(label.RenderedFontSize(), c.floor);
    // Settled: drawing again fits nothing again.
    const auto rasters = label.RasterCount();
    label.Geometry(1);
    EXPECT_EQ(label.RasterCount(), rasters);
  }
  // A wider rect gives the text its size back.
  Label& label = MakeLabel<Label>("A line far too long to stand in eight hundred units at this size");
  label.SetWrap(false);
  label.SetFitToRect(true);
  label.SetSmallestFitShare(10.0f / 48);
  label.Geometry(1);
  ASSERT_LT(label.RenderedFontSize(), 48);
  label.rectTransform()->SetSizeDelta({3000, 200});
  label.Geometry(1);
  EXPECT_EQ(label.RenderedFontSize(), 48);
}

// A text that fits keeps its size; one wider than its rect (or, over several lines, taller) shrinks until it
// is inside, without rasterising again on idle frames, and grows back when the text is short again.
TEST(Label, FittingToTheRectShrinksOnlyTheTextsThatOverflowIt) {
  World world;
  struct Case {
    const char* name;
    const char* text;
    bool wrap;
    Vector2 box;
    bool shrinks;
  };
  const Case cases[] = {
      {"short line", "Play", false, {800, 200}, false},
      {"long line", "one two three four five six seven eight nine ten eleven twelve", false, {800, 200}, true},
      {"line taller than a low rect, its letters inside", "ace", false, {800, 60}, false},
      {"wrapped paragraph in a low rect",
       "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen", true, {400, 120},
       true},
      {"wrapped paragraph with room", "one two three four five six seven eight", true, {400, 400}, false},
      {"word broken over lines of a low rect", "Unwahrscheinlichkeitsberechnung", true, {200, 70}, true},
      {"word wider than a tall wrapped rect", "Unwahrscheinlichkeitsberechnung ist", true, {200, 800}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RichLabel& label = MakeLabel<RichLabel>(c.text);
    label.SetMaterial({"Outline", Color::Black(), 3, Color(0, 0, 0, 0.5f), {2, -2}});
    label.rectTransform()->SetSizeDelta(c.box);
    label.SetWrap(c.wrap);
    label.SetFitToRect(true);
    label.Geometry(1);
    const std::uint64_t rasters = label.RasterCount();
    EXPECT_EQ(label.RenderedFontSize() < 48, c.shrinks) << label.RenderedFontSize();
    // The outline (3 on each side) and the shadow (2) may reach past the rect.
    EXPECT_LE(label.RenderedSize().x, c.box.x + 8);
    if (c.shrinks && c.wrap) {
      EXPECT_LE(label.RenderedSize().y, c.box.y + 8);
    }
    label.Geometry(1);
    label.Geometry(1);
    EXPECT_EQ(label.RasterCount(), rasters);  // idle frames fit nothing again
    label.SetText("Go");
    label.Geometry(1);
    EXPECT_EQ(label.RenderedFontSize(), 48);
  }
  // The line of the case above stands taller than its rect: only its letters are inside. In a rect lower
  // than its letters the same word shrinks.
  RichLabel& low = MakeLabel<RichLabel>("ace");
  low.SetMaterial({"Outline", Color::Black(), 3, Color(0, 0, 0, 0.5f), {2, -2}});
  low.SetWrap(false);
  low.SetFitToRect(true);
  low.rectTransform()->SetSizeDelta({800, 60});
  low.Geometry(1);
  EXPECT_EQ(low.RenderedFontSize(), 48);
  EXPECT_GT(low.RenderedSize().y, 60);
  low.SetText("Play");
  low.rectTransform()->SetSizeDelta({800, 30});
  low.Geometry(1);
  EXPECT_LT(low.RenderedFontSize(), 48);
  // Without fitting the text overflows as written.
  Label& plain = MakeLabel<Label>("one two three four five six seven eight nine ten eleven twelve");
  plain.SetWrap(false);
  plain.Geometry(1);
  EXPECT_GT(plain.RenderedSize().x, 800);
  EXPECT_EQ(plain.RenderedFontSize(), 48);
  // A rect made narrower fits the text again.
  plain.SetFitToRect(true);
  plain.Geometry(1);
  const float fitted = plain.RenderedFontSize();
  plain.rectTransform()->SetSizeDelta({400, 200});
  plain.Geometry(1);
  EXPECT_LT(plain.RenderedFontSize(), fitted);
  EXPECT_LE(plain.RenderedSize().x, 400);
}

TEST(Label, TheQuadFollowsTheScaleOfItsAncestorsWithoutRasterisingAgain) {
  World world;
  GameObject& panel = GameObject::Create("panel");
  auto& panelRect = panel.AddComponent<RectTransform>();
  panelRect.SetSizeDelta({800, 200});  // centred on the canvas, pivot in the middle
  Label& label = MakeLabel<Label>("Max combo");
  label.SetAlignment(TextAnchor::MiddleCenter);
  label.transform().SetParent(&panel.transform());
  label.Geometry(1);
  const Vector2 full = label.RenderedSize();
  ASSERT_GT(full.x, 100);

  // A pop-in from nothing to full size: the text grows with the panel from its centre, inside its rect.
  const float scales[] = {0, 0.25f, 0.5f, 0.75f, 1};
  for (float scale : scales) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    panel.transform().localScale = {scale, scale, 1};
    const auto& quads = label.Geometry(1);
    if (scale == 0) {
      EXPECT_TRUE(quads.empty());
      continue;
    }
    ASSERT_EQ(quads.size(), 1u);
    const Rect rect = label.rectTransform()->WorldRect();
    EXPECT_NEAR(quads[0].position[2].x - quads[0].position[0].x, full.x * scale, 1.0f);
    EXPECT_NEAR(quads[0].position[2].y - quads[0].position[0].y, full.y * scale, 1.0f);
    EXPECT_NEAR((quads[0].position[0].x + quads[0].position[2].x) / 2, rect.Center().x, 1.0f);
    EXPECT_NEAR((quads[0].position[0].y + quads[0].position[2].y) / 2, rect.Center().y, 1.0f);
  }
  EXPECT_EQ(label.RasterCount(), 1u);

  // Its own scale counts as well, per axis.
  label.transform().localScale = {0.6f, 0.3f, 1};
  const auto& squeezed = label.Geometry(1);
  ASSERT_EQ(squeezed.size(), 1u);
  EXPECT_NEAR(squeezed[0].position[2].x - squeezed[0].position[0].x, full.x * 0.6f, 1.0f);
  EXPECT_NEAR(squeezed[0].position[2].y - squeezed[0].position[0].y, full.y * 0.3f, 1.0f);
  EXPECT_EQ(label.RasterCount(), 1u);
}

TEST(RichLabel, AWrappedOutlinedTextBreaksItsLinesWhereTheFaceDoes) {
  World world;
  // Widths around the places where the sentence's lines break. The outline adds its rim to every line of
  // the letters and never lays out lines of its own (which would show as a second, shifted text behind
  // them): the letters wrap inside the rim as plain letters do in a box that much narrower, and the
  // outlined whole is as high as those lines and their rim, and no wider than the box.
  const char* sentence = "Regarde une courte vidéo et gagne 10 pièces gratuites.";
  // An invisible rim, so that the ink is the letters' alone.
  const FontMaterial clearRim{"Outline", Color(0, 0, 0, 0), 3, Color(0, 0, 0, 0), {0, 0}};
  const FontMaterial outlined{"Outline", Color::Black(), 3, Color(0, 0, 0, 0.5f), {2, -2}};
  for (float width = 300; width <= 760; width += 5) {
    SCOPED_TRACE(width);
    Label& plain = MakeLabel<Label>(sentence);
    RichLabel& letters = MakeLabel<RichLabel>(sentence);
    RichLabel& rich = MakeLabel<RichLabel>(sentence);
    plain.rectTransform()->SetSizeDelta({width - 6, 400});
    letters.rectTransform()->SetSizeDelta({width, 400});
    rich.rectTransform()->SetSizeDelta({width, 400});
    for (Label* label : {&plain, static_cast<Label*>(&letters), static_cast<Label*>(&rich)}) label->SetWrap(true);
    letters.SetMaterial(clearRim);
    rich.SetMaterial(outlined);
    EXPECT_NEAR(InkRect(letters).height, InkRect(plain).height, 1.0f) << "the letters break their lines inside the rim";
    EXPECT_NEAR(letters.RenderedSize().y, plain.RenderedSize().y + 6, 1.5f) << "the rim's lines are the letters'";
    rich.Geometry(1);
    EXPECT_NEAR(rich.RenderedSize().y, plain.RenderedSize().y + 6 + 2, 1.5f);
    EXPECT_LE(rich.RenderedSize().x, width + 2 + 0.5f) << "the outline stays in the width, the shadow may pass it";
  }
}

TEST(RichLabel, FontAndMaterialSwapsRedrawTheText) {
  World world;
  RichLabel& label = MakeLabel<RichLabel>("Счёт 120");
  label.Geometry(1);
  const Vector2 plain = label.RenderedSize();
  const int plainInk = InkPixels(label);

  FontMaterial outlined{"Outline", Color::Black(), 3, Color(0, 0, 0, 0.5f), {4, -4}};
  label.SetMaterial(outlined);
  label.Geometry(1);
  EXPECT_EQ(label.RasterCount(), 2u);
  EXPECT_NEAR(label.RenderedSize().x, plain.x + 6 + 4, 1.5f);  // outline on both sides, shadow to one
  EXPECT_GT(InkPixels(label), plainInk);
  EXPECT_EQ(label.Material().name, "Outline");

  label.SetColor(label.GetColor().WithAlpha(0.3f));  // alpha only: drawn, not baked
  label.Geometry(1);
  EXPECT_EQ(label.RasterCount(), 2u);
  EXPECT_FLOAT_EQ(label.DrawColor().a, 0.3f);
  // Alpha stays at 0.3 and only the RGB part changes. Here that costs a raster, unlike the plain
  // Label above, whose colour is applied per vertex.
  label.SetColor(Color(1, 0.8f, 0, 0.3f));
  label.Geometry(1);
  EXPECT_EQ(label.RasterCount(), 3u);

  label.SetFont(Font::NotoBold());
  label.Geometry(1);
  EXPECT_EQ(label.RasterCount(), 4u);
  EXPECT_EQ(label.GetFont()->Name(), "NotoSans-Bold");
}

// The outline and the shadow are drawn from the same lines as the letters, and the outline stays inside the
// rect: at every width the outlined text has the lines of a plain text two outlines narrower (an outline
// breaking its lines elsewhere draws a second, shifted text), and is no wider than the rect.
TEST(RichLabel, AnOutlinedTextBreaksItsLinesWhereItsLettersDo) {
  World world;
  const char* text = "Während du weg warst, hast du verdient: Pendant ton absence, tu as gagné";
  RichLabel& plain = MakeLabel<RichLabel>(text);
  RichLabel& outlined = MakeLabel<RichLabel>(text);
  outlined.SetMaterial({"Outline", Color::Black(), 3, Color(0, 0, 0, 0.5f), {0, -4}});
  int widthsChecked = 0;
  for (float width = 240; width <= 900; width += 3) {
    plain.rectTransform()->SetSizeDelta({width - 6, 600});
    outlined.rectTransform()->SetSizeDelta({width, 600});
    plain.Geometry(1);
    outlined.Geometry(1);
    // Outline on both sides, and the shadow below.
    ASSERT_NEAR(outlined.RenderedSize().y, plain.RenderedSize().y + 6 + 4, 1.5f) << "at a width of " << width;
    ASSERT_LE(outlined.RenderedSize().x, width + 0.5f) << "at a width of " << width;
    ++widthsChecked;
  }
  EXPECT_GT(widthsChecked, 200);
}

TEST(Label, AMissingFontIsReportedOnceAndDrawsNothing) {
  World world;
  int errors = 0;
  // The listener captures a local by reference, so it has to be removed before the test returns.
  // The checks in between are EXPECTs, which do not return early and skip that cleanup.
  Log::SetListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error && line.find("no-such-font") != std::string_view::npos) ++errors;
  });
  Log::SetEchoToStderr(false);
  Label& label = MakeLabel<Label>("text");
  label.SetFont(Font::Create("Missing", "/nonexistent/no-such-font.ttf"));
  EXPECT_TRUE(label.Geometry(1).empty());
  // New text makes the label try to draw again, which would log a second error if failures were
  // not remembered.
  label.SetText("other");
  EXPECT_TRUE(label.Geometry(1).empty());
  Log::SetListener(nullptr);
  Log::SetEchoToStderr(true);
  EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace Platform
