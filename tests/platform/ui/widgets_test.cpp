#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/vertical_layout.h"
#include "tests/platform/ui/ui_fixture.h"

namespace Platform {
namespace {

class WidgetsTest : public UiFixture {
 protected:
  // Base class members are initialised first, so the world, input and event system already exist
  // when the canvas is created.
  Canvas& canvas = MakeCanvas("Canvas");
};

TEST_F(WidgetsTest, ToggleGroupKeepsAtMostOneOn) {
  auto& group = canvas.gameObject().AddComponent<ToggleGroup>();
  Toggle* toggles[3];
  std::vector<std::pair<int, bool>> changes;
  for (int i = 0; i < 3; ++i) {
    GameObject& box = MakeBox("t" + std::to_string(i), canvas.transform(), 200.0f * static_cast<float>(i), 0, 100, 100);
    GameObject& check = MakeBox("check", box.transform(), 10, 10, 80, 80);
    // The check mark lies on top of the box; as a raycast target it could take the tap meant for
    // the toggle.
    check.GetComponent<Image>()->SetRaycastTarget(false);
    toggles[i] = &box.AddComponent<Toggle>();
    toggles[i]->SetCheckGraphic(check.GetComponent<Image>());
    toggles[i]->SetGroup(&group);
    // The index is captured by value because the loop variable is gone by the time a listener
    // runs.
    toggles[i]->AddListener([&changes, i](bool on) { changes.emplace_back(i, on); });
  }
  Frame();
  EXPECT_FALSE(group.AnyTogglesOn());
  EXPECT_FALSE(toggles[0]->CheckGraphic()->Enabled());

  // Box i starts at x = 200 * i and is 100 wide, so x = 50 hits the first toggle and x = 450 the
  // third.
  Tap(1, {50, 50});
  EXPECT_TRUE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[0]->CheckGraphic()->Enabled());
  Tap(1, {450, 50});
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[2]->IsOn());
  EXPECT_EQ(group.FirstActiveToggle(), toggles[2]);
  // The others go off before the new one reports.
  EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}, {2, true}}));

  Tap(1, {450, 50});  // clicking the one that is on leaves it on
  EXPECT_TRUE(toggles[2]->IsOn());
  group.SetAllowSwitchOff(true);
  Tap(1, {450, 50});
  EXPECT_FALSE(group.AnyTogglesOn());

  toggles[1]->SetIsOn(true);
  // The group still enforces a single active toggle here; only the notification is left out.
  toggles[0]->SetIsOnWithoutNotify(true);
  EXPECT_FALSE(toggles[1]->IsOn());
  EXPECT_EQ(changes.back(), (std::pair<int, bool>{1, true}));  // switched off silently, as the change was silent

  // A toggle that joins while on takes over.
  toggles[2]->SetGroup(nullptr);
  // Outside the group this toggle can go on while toggle 0 is on too, so the conflict arises only
  // on joining.
  toggles[2]->SetIsOn(true);
  toggles[2]->SetGroup(&group);
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_EQ(group.Toggles().size(), 3u);
  // The pointer in toggles[1] must not be used from here on.
  GameObject::Destroy(&toggles[1]->gameObject());
  Frame();
  EXPECT_EQ(group.Toggles().size(), 2u);
}

TEST_F(WidgetsTest, SliderClampsRoundsAndFollowsThePointer) {
  GameObject& object = MakeBox("slider", canvas.transform(), 100, 100, 400, 40);
  GameObject& fillArea = MakeBox("fillArea", object.transform(), 0, 0, 400, 40);
  fillArea.GetComponent<Image>()->SetRaycastTarget(false);
  // The fill has zero size of its own, so its extent comes from the anchors the slider sets: half
  // of the 400 wide area gives 200.
  GameObject& fill = MakeBox("fill", fillArea.transform(), 0, 0, 0, 0);
  fill.GetComponent<Image>()->SetRaycastTarget(false);
  auto* fillRect = fill.GetComponent<RectTransform>();
  auto& slider = object.AddComponent<Slider>();
  slider.SetFillRect(fillRect);
  std::vector<float> reported;
  // Added before SetRange so that the clamp from 0 to 1 is the first value reported.
  slider.AddListener([&](float v) { reported.push_back(v); });
  slider.SetRange(1, 5);
  EXPECT_FLOAT_EQ(slider.Value(), 1);  // the old value 0 was clamped into the range
  slider.SetValue(9);
  EXPECT_FLOAT_EQ(slider.Value(), 5);
  slider.SetValue(-3);
  EXPECT_FLOAT_EQ(slider.Value(), 1);
  // Comparisons with NaN are false, so a clamp built on them alone can let it through. The value
  // must stay 1, with nothing reported.
  slider.SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider.Value(), 1);
  slider.SetWholeNumbers(true);
  // 2.6 rounds to 3, and (3 - 1) / (5 - 1) gives the normalized 0.5.
  slider.SetValue(2.6f);
  EXPECT_FLOAT_EQ(slider.Value(), 3);
  EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.5f);
  EXPECT_FLOAT_EQ(fillRect->AnchorMax().x, 0.5f);
  EXPECT_FLOAT_EQ(fillRect->WorldRect().width, 200);
  slider.SetValue(3);  // no change: nothing reported
  EXPECT_EQ(reported, (std::vector<float>{1, 5, 1, 3}));

  // Press at a quarter of the track, drag to the end and past it.
  Frame();
  // The track runs from x = 100 to 500, so 200 is a quarter along it: 1 + 0.25 * 4 = 2.
  Script().Push(InputEvent::PointerDown(1, {200, 120}));
  Frame();
  EXPECT_FLOAT_EQ(slider.Value(), 2);
  Script().Push(InputEvent::PointerMove(1, {700, 120}));
  Frame();
  EXPECT_FLOAT_EQ(slider.Value(), 5);
  Script().Push(InputEvent::PointerUp(1, {700, 120}));
  Frame();

  slider.SetWholeNumbers(false);
  slider.SetDirection(Slider::Direction::BottomToTop);
  slider.SetNormalizedValue(0.25f);
  EXPECT_FLOAT_EQ(slider.Value(), 2);
  EXPECT_FLOAT_EQ(fillRect->AnchorMax().y, 0.25f);
  slider.SetInteractable(false);
  // This point is on the track, at three quarters of its height, so an interactable slider would
  // leave 2.
  Tap(1, {480, 130});
  EXPECT_FLOAT_EQ(slider.Value(), 2);
}

class ScrollViewTest : public WidgetsTest {
 protected:
  // These pointers are null and rows is empty until Build runs, so each test calls it first.
  ScrollView* scroll = nullptr;
  RectTransform* content = nullptr;
  VerticalLayout* layout = nullptr;
  std::vector<Button*> rows;

  void Build(int rowCount) {
    GameObject& view = MakeBox("scroll", canvas.transform(), 0, 0, 600, 1000);
    view.AddComponent<RectMask>();
    scroll = &view.AddComponent<ScrollView>();
    GameObject& contentObject = GameObject::Create("content", &view.transform());
    content = &contentObject.AddComponent<RectTransform>();
    // Anchored across the viewport's top edge with the pivot there, the content takes the
    // viewport's width and grows downwards. A positive y offset lifts it and shows later rows.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    // The height starts at zero because the layout derives it from the rows, the spacing and the
    // padding.
    content->SetSizeDelta({0, 0});
    layout = &contentObject.AddComponent<VerticalLayout>();
    layout->SetSpacing(10);
    layout->SetPadding({0, 0, 20, 20});
    scroll->SetContent(content);
    for (int i = 0; i < rowCount; ++i) {
      // The width of 100 is only a starting value: the layout widens rows to the content's 600.
      // Row height 190 plus spacing 10 makes a step of 200.
      GameObject& row = MakeBox("row" + std::to_string(i), contentObject.transform(), 0, 0, 100, 190);
      rows.push_back(&row.AddComponent<Button>());
    }
  }
};

TEST_F(ScrollViewTest, ContentOfAnyHeightIsStackedAndClamped) {
  Build(10);  // 20 + 10 * 190 + 9 * 10 + 20 = 2030 high, 1030 hidden
  // Position 1 is the top of the list and 0 the bottom.
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
  EXPECT_FLOAT_EQ(content->Size().y, 2030);
  Rect third = rows[2]->GetComponent<RectTransform>()->WorldRect();
  EXPECT_FLOAT_EQ(third.YMax(), 1000 - 20 - 2 * 200.0f);
  EXPECT_FLOAT_EQ(third.width, 600);

  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content->WorldRect().y, 0);
  scroll->SetVerticalNormalizedPosition(0.5f);
  // Half of the 1030 hidden units lies above the viewport, so the content's top stands 515 over
  // its edge at 1000.
  EXPECT_NEAR(content->WorldRect().YMax(), 1000 + 515, 1e-3f);
  scroll->SetVerticalNormalizedPosition(-2);  // a computed position below 0 is clamped
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
  scroll->SetVerticalNormalizedPosition(1.7f);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);

  // Moved out of bounds by code, it comes back at the end of the frame.
  content->SetAnchoredPosition({0, -300});
  Frame();
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);

  // Hiding rows shrinks the content below the viewport: it stands at the top.
  scroll->SetVerticalNormalizedPosition(0);
  for (int i = 2; i < 10; ++i) rows[static_cast<size_t>(i)]->gameObject().SetActive(false);
  Frame();
  // Inactive rows take up neither height nor spacing: 20 + 2 * 190 + 10 + 20 = 430.
  EXPECT_FLOAT_EQ(content->Size().y, 430);
  EXPECT_FLOAT_EQ(content->WorldRect().YMax(), 1000);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
}

TEST_F(ScrollViewTest, ScrollIntoViewMovesTheContentTheLeastThatShowsTheItemWhole) {
  Build(10);  // rows 190 high every 200 from 20 below the content's top; the viewport is 0..1000
  // Row 4 is taller than the viewport: its top is what can be shown.
  rows[4]->GetComponent<RectTransform>()->SetSizeDelta({100, 1200});
  struct Case {
    const char* what;
    float start;  // normalized position before
    size_t row;
    float contentTop;  // the content's top edge after, in canvas units
  };
  const Case cases[] = {
      {"a row in view stays put", 1, 2, 1000},
      {"a row below comes up to the bottom edge", 1, 7, 20 + 7 * 200 + 1010 + 190},
      {"a row above comes down to the top edge", 0, 1, 1000 + 220},
      {"a row taller than the view shows its top", 1, 4, 1000 + 820},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scroll->SetVerticalNormalizedPosition(c.start);
    scroll->ScrollIntoView(*rows[c.row]->GetComponent<RectTransform>());
    EXPECT_NEAR(content->WorldRect().YMax(), c.contentTop, 1e-3f);
    const Rect row = rows[c.row]->GetComponent<RectTransform>()->WorldRect();
    EXPECT_LE(row.YMax(), 1000 + 1e-3f);
    if (row.height <= 1000) {
      EXPECT_GE(row.y, -1e-3f);
    }
  }
  // Content that fits the viewport stands at the top.
  for (size_t i = 2; i < rows.size(); ++i) rows[i]->gameObject().SetActive(false);
  scroll->ScrollIntoView(*rows[1]->GetComponent<RectTransform>());
  EXPECT_FLOAT_EQ(content->WorldRect().YMax(), 1000);
}

TEST_F(ScrollViewTest, DragWheelAndInertiaStayWithinBounds) {
  Build(10);
  int clicks = 0;
  // At the top of the list row 0 covers y from 790 to 980, so the press at 900 lands on it.
  rows[0]->AddListener([&] { ++clicks; });
  Frame();
  // Dragging up by 400 starting on a row scrolls and does not click the row.
  Script().Push(InputEvent::PointerDown(1, {300, 900}));
  Frame();
  EXPECT_EQ(rows[0]->CurrentState(), Selectable::State::Pressed);
  for (int step = 1; step <= 4; ++step) {
    // One move per frame spreads the drag over time, which gives the release a speed to coast
    // with. The pointer ends at 1300, above the viewport, and the drag still follows it.
    Script().Push(InputEvent::PointerMove(1, {300, 900 + 100.0f * static_cast<float>(step)}));
    Frame();
  }
  EXPECT_NEAR(content->WorldRect().YMax(), 1400, 1e-3f);
  EXPECT_NE(rows[0]->CurrentState(), Selectable::State::Pressed);
  Script().Push(InputEvent::PointerUp(1, {300, 1300}));
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(scroll->Velocity(), 0);  // released while moving: it coasts on
  const float released = content->WorldRect().YMax();
  // 600 frames are ten seconds of world time, enough for the coasting to come to rest.
  for (int i = 0; i < 600; ++i) Frame();
  EXPECT_GT(content->WorldRect().YMax(), released);
  EXPECT_GE(scroll->VerticalNormalizedPosition(), 0);
  EXPECT_LE(scroll->VerticalNormalizedPosition(), 1);
  EXPECT_FLOAT_EQ(scroll->Velocity(), 0);

  // The wheel over the list: towards the top, clamped there.
  scroll->SetVerticalNormalizedPosition(0.5f);
  // The pointer is put over the list first, so that the wheel has a target. Two wheel units then
  // move the content by 120.
  Script().Push(InputEvent::PointerMove(0, {300, 500}));
  Script().Push(InputEvent::Wheel(2));
  Frame();
  EXPECT_NEAR(content->WorldRect().YMax(), 1515 - 120, 1e-3f);
  // Only 395 units are left to the top, far less than 100 wheel units would cover.
  Script().Push(InputEvent::Wheel(100));
  Frame();
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);

  // A tap without movement still clicks.
  Tap(1, {300, 900});
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, ALayoutShownAfterTheFramesUpdatesIsLaidOutBeforeItIsDrawn) {
  // A popup built hidden, with two buttons placed at the same spot for its layout to stack.
  GameObject& popup = MakeBox("popup", canvas.transform(), 0, 0, 600, 800);
  popup.AddComponent<VerticalLayout>().SetFitHeight(false);
  GameObject& first = MakeBox("first", popup.transform(), 0, 0, 300, 100);
  GameObject& second = MakeBox("second", popup.transform(), 0, 0, 300, 100);
  popup.SetActive(false);
  Frame();
  // Shown by a routine or a callback, after this frame's layout pass: the next picture must be stacked.
  popup.SetActive(true);
  const Rect a = first.GetComponent<RectTransform>()->WorldRect();
  const Rect b = second.GetComponent<RectTransform>()->WorldRect();
  EXPECT_FLOAT_EQ(a.YMax() - b.YMax(), 100);
  EXPECT_LE(Rect::Intersect(a, b).height, 0);
}

TEST_F(WidgetsTest, InputFieldEditsOneLineWithinItsLimit) {
  GameObject& object = MakeBox("field", canvas.transform(), 0, 0, 600, 100);
  GameObject& text = GameObject::Create("text", &object.transform());
  text.AddComponent<RectTransform>().Stretch();
  auto& label = text.AddComponent<Label>();
  // The label covers the whole field, so it must let taps through to the box behind it.
  label.SetRaycastTarget(false);
  auto& field = object.AddComponent<InputField>();
  field.SetTextLabel(&label);
  field.SetCharacterLimit(5);
  std::vector<std::string> ended;
  field.AddEndEditListener([&](const std::string& s) { ended.push_back(s); });
  Frame();

  Script().Push(InputEvent::Text("Привет"));  // typed before focusing: ignored
  Frame();
  EXPECT_EQ(field.Text(), "");
  Tap(0, {50, 50});
  EXPECT_TRUE(field.IsFocused());
  Script().Push(InputEvent::Text("Привет"));
  Frame();
  EXPECT_EQ(field.Text(), "Приве");  // five characters, not five bytes
  // The caret is part of the label's text only; field.Text() never contains it.
  EXPECT_EQ(label.Text(), "Приве|");
  Script().Push(InputEvent::KeyDown(KeyCode::Backspace));
  // Both key events are handled in the one frame, the flagged one included, so five characters
  // become three.
  Script().Push(InputEvent::KeyDown(KeyCode::Backspace, true));
  Frame();
  EXPECT_EQ(field.Text(), "При");
  Script().Push(InputEvent::KeyDown(KeyCode::Return));
  Frame();
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(label.Text(), "При");
  EXPECT_EQ(ended, (std::vector<std::string>{"При"}));

  // Pressing elsewhere also ends an edit.
  Tap(0, {50, 50});
  // The point is outside the 600 x 100 field. The text did not change during this edit, yet its
  // end is reported.
  Tap(0, {900, 900});
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(ended.size(), 2u);
  // The characters take 1, 2, 3 and 4 bytes in UTF-8, so ten bytes must count as four.
  EXPECT_EQ(InputField::CharacterCount("aж€😀"), 4);
}

}  // namespace
}  // namespace Platform
