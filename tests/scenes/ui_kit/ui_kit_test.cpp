// The interface kit over the build's content set, headless: where elements land, how pictures and texts
// are dressed, and that its buttons, switches, tabs and sliders answer the pointer.
#include "scenes/ui_kit/ui_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/content/content_system.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/render/pictures.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_label.h"
#include "platform/ui/slider.h"
#include "widgets/button_toggle.h"
#include "widgets/button_toggle_group.h"
#include "tests/localization/language_sandbox.h"
#include "tests/platform/ui/ui_fixture.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::Rect;
using Platform::Vector2;

// Builds each test's elements under one canvas without a window. Warnings and errors from the log
// are gathered in reports, which lets a test count how often a missing picture or sound is
// mentioned.
class UiKitTest : public Platform::UiFixture {
 protected:
  void SetUp() override {
    previousContent = Platform::Application::ContentPath();
    Platform::Application::SetContentPath(std::string(KOVO_BINARY_DIR) + "/content");
    Platform::ContentSystem::Instance().Configure(Platform::ContentSystem::DefaultSettings());
    Platform::Pictures::Clear();
    // Some tests ask for content that does not exist, so the warnings they provoke are kept out of
    // the test output.
    Platform::Log::SetEchoToStderr(false);
    // The listener holds a pointer to this fixture, so TearDown has to remove it before the
    // fixture is destroyed.
    Platform::Log::SetListener([this](Platform::LogLevel level, std::string_view line) {
      // Copies the line into a string of its own, since the view need not stay valid after the
      // call.
      if (level >= Platform::LogLevel::Warning) reports.emplace_back(line);
    });
    root = &MakeCanvas("Canvas").transform();
  }
  void TearDown() override {
    // Comes first, so that nothing logged during the rest of the clean-up is added to reports.
    Platform::Log::SetListener(nullptr);
    Platform::Log::SetEchoToStderr(true);
    Platform::Application::SetContentPath(previousContent);
    Platform::ContentSystem::Instance().Configure(Platform::ContentSystem::DefaultSettings());
    Platform::Pictures::Clear();
  }
  // Needs an element that has a RectTransform, as the pointer is used unchecked. The result is in
  // canvas units, with y growing upwards.
  static Rect RectOf(const Platform::Transform& t) {
    return t.gameObject().GetComponent<Platform::RectTransform>()->WorldRect();
  }
  static Rect RectOf(Platform::Component& c) { return RectOf(c.transform()); }
  // The margin of 0.01 absorbs float rounding where edges are meant to coincide.
  static bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f && inner.XMax() <= outer.XMax() + 0.01f &&
           inner.YMax() <= outer.YMax() + 0.01f;
  }

  std::string previousContent;
  std::vector<std::string> reports;
  Platform::Transform* root = nullptr;
};

TEST_F(UiKitTest, EachFormOfPlaceLandsWhereItSays) {
  GameObject& parent = UiKit::Element("Parent", *root, UiPlace::Centre({540, 960}, {400, 200}));  // 340..740, 860..1060
  struct Case {
    const char* name;
    UiPlace place;
    Rect expected;
  };
  // Expected rects follow from the parent's 340..740 by 860..1060. Centre counts from its lower
  // left: 340 + 100 - 20 = 420 and 860 + 50 - 10 = 900. Slot counts from the upper left: 340 + 28
  // = 368 and 1060 - 34 - 50 = 976. Edge keeps the full length of its side and takes the given
  // thickness: the right one starts at 740 - 30 = 710.
  const Case cases[] = {
      {"centre", UiPlace::Centre({100, 50}, {40, 20}), {420, 900, 40, 20}},
      {"tied to the top-right corner", UiPlace::At({1, 1}, {1, 1}, {-10, -5}, {40, 20}), {690, 1035, 40, 20}},
      {"slot from the top-left", UiPlace::Slot({28, 34, 100, 50}), {368, 976, 100, 50}},
      {"fill", UiPlace::Fill(), {340, 860, 400, 200}},
      {"top edge", UiPlace::Edge({0.5f, 1}, 30), {340, 1030, 400, 30}},
      {"left edge", UiPlace::Edge({0, 0.5f}, 30), {340, 860, 30, 200}},
      {"right edge", UiPlace::Edge({1, 0.5f}, 30), {710, 860, 30, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect r = UiKit::Element(c.name, parent.transform(), c.place).GetComponent<Platform::RectTransform>()->WorldRect();
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
  }
}

TEST_F(UiKitTest, PicturesAreSlicedOrKeepTheirProportionsAndAMissingOneShowsItsFallbackOnce) {
  // A panel takes the pointer, while the plain picture below lets it through.
  Platform::Image& panel = UiKit::Panel("Panel", *root, UiPlace::Centre({540, 960}, {800, 600}));
  EXPECT_EQ(panel.GetType(), Platform::Image::Type::Sliced);  // the art lists the panel's borders
  EXPECT_TRUE(panel.RaycastTarget());
  Platform::Image& coin = UiKit::Picture("Coin", *root, "ui/coin", UiPlace::Centre({100, 100}, {200, 100}));
  EXPECT_EQ(coin.GetType(), Platform::Image::Type::Simple);
  EXPECT_TRUE(coin.PreserveAspect());
  EXPECT_FALSE(coin.RaycastTarget());
  // Compares pointers: asking for the same name again gives the same sprite object, not an equal
  // copy.
  EXPECT_EQ(coin.GetSprite(), UiKit::Sprite("ui/coin"));  // one sprite, shared
  EXPECT_EQ(coin.GetSprite()->PixelsPerUnit(), Platform::Image::kReferencePixelsPerUnit);

  UiKit::PictureLook look;
  // A white tint at half alpha, so the missing picture should show the fallback's red with alpha
  // 0.5. That proves that tint and fallback are combined.
  look.tint = Color(1, 1, 1, 0.5f);
  look.fallback = Color(0.8f, 0.2f, 0.2f);
  look.keepAspect = false;
  // Asks twice for the same missing picture. Both must show the fallback, but only the first may
  // be reported.
  for (int i = 0; i < 2; ++i) {
    Platform::Image& missing = UiKit::Picture("Missing", *root, "ui/no_such_picture", UiPlace::Fill(), look);
    EXPECT_EQ(missing.GetSprite(), nullptr);
    EXPECT_EQ(missing.GetColor(), Color(0.8f, 0.2f, 0.2f, 0.5f));
  }
  // Stops the test here if the count is off, because the next line reads the first report. A count
  // of one also means that the panel and the coin loaded without a warning.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("ui/no_such_picture"), std::string::npos);
}

// Texts keep inside their boxes in every style: a long caption shrinks, a short one keeps its size.
TEST_F(UiKitTest, TextsShrinkToTheirBoxesInEveryStyle) {
  // Both styles ask for size 60, so the same limits hold for each pass of the loop.
  const UiKit::TextStyle styles[] = {UiKit::TextStyle::Outlined(60), UiKit::TextStyle::Counter(60)};
  for (const UiKit::TextStyle& style : styles) {
    SCOPED_TRACE(style.material.name);
    Platform::RichLabel& fits = UiKit::Text("Fits", *root, "Menu", UiPlace::Centre({540, 400}, {300, 80}), style);
    Platform::RichLabel& longer =
        UiKit::Text("Longer", *root, "Einstellungen zurücksetzen", UiPlace::Centre({540, 600}, {300, 80}), style);
    // No frame runs in this test, so the layout is asked for directly. The rendered sizes read
    // below depend on it.
    fits.Geometry(1);
    longer.Geometry(1);
    EXPECT_EQ(fits.RenderedFontSize(), 60);
    EXPECT_LT(longer.RenderedFontSize(), 60);
    // The rendered size includes the outline on both sides and the shadow on one, and 1 is added
    // for rounding. An outline of 3 with a shadow offset of 2 would allow 2 * 3 + 2 + 1 = 9 units
    // beyond the box.
    const Vector2 decoration = {2 * style.material.outlineWidth + std::abs(style.material.shadowOffset.x) + 1,
                                2 * style.material.outlineWidth + std::abs(style.material.shadowOffset.y) + 1};
    EXPECT_LE(longer.RenderedSize().x, 300 + decoration.x);
  }
  UiKit::TextStyle fixed = UiKit::TextStyle::Outlined(60);
  // With fitting off, the words that shrank above keep their full 60, which shows that the
  // shrinking comes from this flag and not from the text or the box.
  fixed.fit = false;
  Platform::RichLabel& overflow =
      UiKit::Text("Overflow", *root, "Einstellungen zurücksetzen", UiPlace::Centre({540, 800}, {300, 80}), fixed);
  overflow.Geometry(1);
  EXPECT_EQ(overflow.RenderedFontSize(), 60);
}

// Words given as language-table keys are shown in the language of the run, on every piece that carries a
// text; a text given as it stands (a number, a song's name) is shown unchanged in any language.
TEST_F(UiKitTest, KeysShowTheirTextInTheLanguageOfTheRun) {
  // "Play" has a different text in each table, and "Music" and "Title" stand only in the French
  // one, so the expected words cannot come from the English table.
  Testing::SpeakFrom("fr", {{"fr", R"({"items": [{"key": "Play", "value": "Jouer"}, {"key": "Music", "value": "Musique"},
                                               {"key": "Title", "value": "Pause"}]})"},
                            {"en", R"({"items": [{"key": "Play", "value": "Play"}]})"}});
  Platform::RichLabel& key = UiKit::Text("Key", *root, UiText::Key("Play"), UiPlace::Centre({540, 300}, {300, 80}),
                                         UiKit::TextStyle::Outlined(48));
  // The same word as the key above, but passed as a plain string, so it must not be looked up.
  Platform::RichLabel& literal = UiKit::Text("Literal", *root, "Play", UiPlace::Centre({540, 400}, {300, 80}),
                                             UiKit::TextStyle::Outlined(48));
  UiKit::RoundButton("Round", *root, "ui/btn_play", UiPlace::Centre({300, 1000}, {200, 200}), UiText::Key("Play"), [] {});
  ButtonToggle& music = UiKit::Switch("Music", *root, UiPlace::Centre({540, 1600}, {800, 96}), UiText::Key("Music"));
  Platform::Image& panel = UiKit::Panel("Panel", *root, UiPlace::Centre({540, 960}, {800, 600}));
  Platform::RichLabel& title = UiKit::Ribbon(panel.transform(), UiText::Key("Title"),
                                             UiPlace::At({0.5f, 1}, {0.5f, 0.5f}, {0, -30}, {560, 130}),
                                             UiKit::TextStyle::Outlined(60));
  Frame();  // the texts' components start
  EXPECT_EQ(key.Text(), "Jouer");
  EXPECT_EQ(literal.Text(), "Play");
  EXPECT_EQ(title.Text(), "Pause");
  std::vector<Platform::RichLabel*> labels;
  // The captions of the round button and the switch are not returned by the kit, so every label
  // under the canvas is collected and the words are counted.
  root->gameObject().GetComponentsInChildren(labels, true);
  std::vector<std::string> texts;
  for (const Platform::RichLabel* label : labels) texts.push_back(label->Text());
  // The literal "Play" would make this 3 if it were translated too.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Jouer"), 2);  // the text and the round button's caption
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Musique"), 1);
  EXPECT_NE(music.image, nullptr);
}

TEST_F(UiKitTest, ButtonsRunTheirHandlersAndCaptionsStandUnderThem) {
  // The handlers capture these by reference, one counter for each button, so a tap that reaches
  // the wrong button shows up.
  int rounds = 0, wides = 0;
  Platform::Button& round =
      UiKit::RoundButton("Round", *root, "ui/btn_play", UiPlace::Centre({300, 1000}, {200, 200}), "Play", [&] { ++rounds; });
  Platform::Button& wide = UiKit::WideButton("Wide", *root, "ui/btn_wide_green", UiPlace::Centre({700, 500}, {440, 140}),
                                             "Collect", [&] { ++wides; });
  // Lets the new elements start before the first tap.
  Frame();
  Tap(1, {300, 1000});
  Tap(1, {700, 500});
  // The button's lower edge is at 900 and the caption starts at 896, so this point is outside the
  // button. If the caption caught the press and handed it to its parent, rounds would become 2.
  Tap(1, {300, 870});  // on the caption, which takes no pointer
  EXPECT_EQ(rounds, 1);
  EXPECT_EQ(wides, 1);
  auto* caption = round.transform().Find("Caption");
  ASSERT_NE(caption, nullptr);
  const Rect captionRect = RectOf(*caption);
  EXPECT_FLOAT_EQ(captionRect.YMax(), RectOf(round).y - 4);  // the default gap
  EXPECT_FLOAT_EQ(captionRect.Center().x, RectOf(round).Center().x);
  auto* text = wide.transform().Find("Text");
  ASSERT_NE(text, nullptr);
  // The wide button carries its text within its own picture, unlike the round one, whose caption
  // hangs below.
  EXPECT_TRUE(Inside(RectOf(*text), RectOf(wide)));
}

TEST_F(UiKitTest, SwitchesShowTheirStateAndTabsInAGroupKeepOneChosen) {
  ButtonToggle& music = UiKit::Switch("Music", *root, UiPlace::Centre({540, 1600}, {800, 96}), "Music");
  std::vector<bool> states;
  // Lets a second tap switch it off again, which the later tap on the same spot depends on.
  music.Unselectable = true;
  // Records the state passed with each change, so both the number of calls and their order can be
  // checked at the end.
  music.SetOnSwitch([&](bool on) { states.push_back(on); });
  EXPECT_EQ(music.image->GetSprite(), UiKit::Sprite("ui/switch_off"));
  // The switch stands at the row's right end, the label on its left, apart.
  const Platform::Transform& rowTransform = *music.transform().Parent();
  // Checked before use, since the label's rect is read through this pointer just below.
  ASSERT_NE(rowTransform.Find("Label"), nullptr);
  const Rect row = RectOf(rowTransform);
  // The toggle itself fills only the right part of the row, so taps aim at its centre and not at
  // the middle of the row.
  const Rect knob = RectOf(music);
  const Rect label = RectOf(*rowTransform.Find("Label"));
  EXPECT_FLOAT_EQ(knob.XMax(), row.XMax());
  EXPECT_LT(label.XMax(), knob.x);
  Frame();
  Tap(1, knob.Center());
  EXPECT_TRUE(music.IsSelected());
  EXPECT_EQ(music.image->GetSprite(), UiKit::Sprite("ui/switch_on"));
  Tap(1, knob.Center());
  EXPECT_FALSE(music.IsSelected());
  // Two taps give exactly two calls. Neither building the switch nor its first frame raises one.
  EXPECT_EQ(states, (std::vector<bool>{true, false}));

  GameObject& tabs = UiKit::Element("Tabs", *root, UiPlace::Centre({540, 1200}, {900, 100}));
  auto& group = tabs.AddComponent<ButtonToggleGroup>();
  // Allows a tap on another tab to move the choice there, as the tap on the third tab does.
  group.SelectionReplaceable = true;
  const char* names[] = {"Easy", "Medium", "Hard"};
  // The centres fall at 150, 450 and 750 in a row 900 wide. Tabs of 280 leave gaps of 20 between
  // them, so each tap hits one tab only.
  for (int i = 0; i < 3; ++i)
    group.buttons.push_back(
        &UiKit::Tab(names[i], tabs.transform(), UiPlace::Centre({150.0f + 300 * static_cast<float>(i), 50}, {280, 100}), names[i]));
  // The group picks its first button in this frame without any tap, so the list must be filled
  // beforehand.
  Frame();
  EXPECT_TRUE(group.buttons[0]->IsSelected());
  EXPECT_EQ(group.buttons[0]->image->GetSprite(), UiKit::Sprite("ui/toggle_on"));
  Tap(1, RectOf(*group.buttons[2]).Center());
  EXPECT_FALSE(group.buttons[0]->IsSelected());
  EXPECT_TRUE(group.buttons[2]->IsSelected());
  // Losing the choice must also change the picture back, not just the state.
  EXPECT_EQ(group.buttons[0]->image->GetSprite(), UiKit::Sprite("ui/toggle_off"));
}

TEST_F(UiKitTest, ASliderFollowsThePressAlongItsFillAreaAndItsKnobRidesOnTheValue) {
  std::vector<float> values;
  // The track covers 140..940 across and 676..724 up. Taking 8 off each side gives the fill area's
  // start at 148, width 784 and height 32.
  Platform::Slider& slider =
      UiKit::Slider("Speed", *root, UiPlace::Centre({540, 700}, {800, 48}), [&](float v) { values.push_back(v); });
  Frame();
  // The fill area is the track less the art's listed insets (8 pixels each side of the 256x48 track).
  const auto* area = slider.transform().Find("FillArea");
  ASSERT_NE(area, nullptr);
  const Rect fillArea = RectOf(*area);
  EXPECT_FLOAT_EQ(fillArea.x, 148);
  EXPECT_FLOAT_EQ(fillArea.width, 784);
  EXPECT_FLOAT_EQ(fillArea.height, 32);
  // Lands at 148 + 784 * 0.75 = 736, so the value is measured along the fill area and not along
  // the whole track.
  Tap(1, {fillArea.x + fillArea.width * 0.75f, 700});
  EXPECT_NEAR(slider.Value(), 0.75f, 0.01f);
  // One tap gives one call, although it consists of a press and a release at the same place.
  ASSERT_EQ(values.size(), 1u);
  const auto* fill = area->Find("Fill");
  const auto* knob = area->Find("Knob");
  ASSERT_NE(fill, nullptr);
  ASSERT_NE(knob, nullptr);
  const Rect fillRect = RectOf(*fill);
  const Rect knobRect = RectOf(*knob);
  // Fill and knob are both compared with the value the slider really took, so a small deviation
  // from 0.75 does not count against them.
  EXPECT_NEAR(fillRect.XMax(), fillArea.x + fillArea.width * slider.Value(), 0.5f);
  EXPECT_NEAR(knobRect.Center().x, fillRect.XMax(), 0.5f);
  EXPECT_GT(knobRect.height, 48);  // the knob stands out of the track
  // A press on the knob where it stands above the track still reaches the slider.
  Tap(1, {knobRect.Center().x - 20, knobRect.YMax() - 4});
  // The value goes to the pressed point even when the press starts on the knob: 20 units left of
  // 0.75 on a length of 784 gives about 0.724.
  EXPECT_NEAR(slider.Value(), 0.75f - 20 / fillArea.width, 0.01f);
  EXPECT_EQ(values.size(), 2u);
}

TEST_F(UiKitTest, SoundsAreSharedAndAMissingOneIsReportedOnce) {
  auto beep = UiKit::Sound("sounds/countdown_beep");
  ASSERT_NE(beep, nullptr);
  // A second request returns the very same sound object.
  EXPECT_EQ(UiKit::Sound("sounds/countdown_beep"), beep);
  EXPECT_EQ(UiKit::Sound("sounds/no_such_sound"), nullptr);
  // The repeated request still yields null but must not add a second report, which the count below
  // confirms.
  EXPECT_EQ(UiKit::Sound("sounds/no_such_sound"), nullptr);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("sounds/no_such_sound"), std::string::npos);
}

}  // namespace
}  // namespace Kovo
