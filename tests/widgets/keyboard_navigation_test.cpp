/*
 * Presses scripted keys, one per frame, and checks which control holds the focus and what the key
 * did to it. A small screen with a root, a popup and a log of pressed buttons carries both tests:
 * one walks the focus through buttons and a toggle, the other through a slider. Each test
 * registers its controls as groups and stores the navigation component in the screen before it
 * asks for the focus.
 */
#include "widgets/keyboard_navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "widgets/button_toggle.h"

using namespace Platform;
using Kovo::ButtonToggle;
using Kovo::KeyboardNavigation;

namespace {

// The world is declared first because members are initialised in order, and the input system and
// both objects are created in it.
struct Screen {
  World world;
  std::shared_ptr<InputSystem> input = InputSystem::Install(world, false);
  GameObject& root = GameObject::Create("Screen");
  GameObject& popup = GameObject::Create("Popup");
  std::vector<std::string> pressed;
  KeyboardNavigation* navigation = nullptr;

  GameObject& AddButton(GameObject& parent, const std::string& name) {
    GameObject& object = GameObject::Create(name, &parent.transform());
    object.AddComponent<RectTransform>();
    // The name is captured by copy, since the parameter may refer to a temporary that is gone by
    // the time the button is pressed.
    object.AddComponent<Button>().AddListener([this, name] { pressed.push_back(name); });
    return object;
  }
  // A press takes effect only through the frame that follows it, so each call stands for one key
  // and one frame.
  void Key(KeyCode key) {
    input->Script().PressKey(key);
    world.RunFrame(1.0 / 60);
  }
  // Gives an empty string when nothing has the focus. The navigation pointer must be set first, as
  // it is used unchecked.
  std::string Focused() const { return navigation->Focused() ? navigation->Focused()->Name() : ""; }
};

TEST(KeyboardNavigationTest, KeysWalkTheShownControlsInOrderAndAnOpenPopupKeepsTheFocus) {
  Screen s;
  GameObject& play = s.AddButton(s.root, "Play");
  GameObject& hidden = s.AddButton(s.root, "Hidden");
  GameObject& locked = s.AddButton(s.root, "Locked");
  GameObject& settings = s.AddButton(s.root, "Settings");
  GameObject& toggleObject = GameObject::Create("Switch", &s.root.transform());
  toggleObject.AddComponent<RectTransform>();
  auto& toggle = toggleObject.AddComponent<ButtonToggle>();
  toggle.Unselectable = true;
  GameObject& yes = s.AddButton(s.popup, "Yes");
  GameObject& no = s.AddButton(s.popup, "No");
  GameObject& frameObject = GameObject::Create("Frame");
  auto& frame = frameObject.AddComponent<RectTransform>();
  auto& navigation = GameObject::Create("Navigation").AddComponent<KeyboardNavigation>();
  navigation.focusFrame = &frame;
  s.navigation = &navigation;
  navigation.AddGroup(s.root, {&play, &hidden, &locked, &settings, &toggleObject});
  // No is listed before Yes although it was created after it: the focus follows this list, not the
  // order of creation.
  navigation.AddGroup(s.popup, {&no, &yes});
  // With this button hidden and the next one locked, the walk is left with Play, Settings and
  // Switch.
  hidden.SetActive(false);
  locked.GetComponent<Button>()->SetInteractable(false);
  s.popup.SetActive(false);
  s.world.RunFrame(1.0 / 60);
  EXPECT_FALSE(frameObject.ActiveSelf()) << "no frame before a key";

  // Enter before anything is focused only shows the focus.
  s.Key(KeyCode::Return);
  EXPECT_EQ(s.Focused(), "Play");
  EXPECT_TRUE(s.pressed.empty());
  EXPECT_TRUE(frameObject.ActiveSelf());
  s.Key(KeyCode::Tab);
  EXPECT_EQ(s.Focused(), "Settings") << "the hidden and the locked buttons are skipped";
  s.Key(KeyCode::Down);
  EXPECT_EQ(s.Focused(), "Switch");
  // Space works the focused toggle just as Enter presses a focused button.
  s.Key(KeyCode::Space);
  EXPECT_TRUE(toggle.IsSelected());
  // On a control that is not a slider, Right steps forward like Tab and Down.
  s.Key(KeyCode::Right);
  EXPECT_EQ(s.Focused(), "Play") << "the last control wraps round to the first";
  s.Key(KeyCode::Up);
  EXPECT_EQ(s.Focused(), "Switch");

  s.popup.SetActive(true);
  s.Key(KeyCode::Tab);
  EXPECT_EQ(s.Focused(), "No") << "the popup takes the keys";
  // Moves from No to Yes, so the Enter after it presses Yes.
  s.Key(KeyCode::Tab);
  s.Key(KeyCode::Return);
  EXPECT_EQ(s.pressed, (std::vector<std::string>{"Yes"}));
  s.popup.SetActive(false);
  // The focus was on Switch before the popup opened, yet the walk starts again at the first
  // control instead of resuming there.
  s.Key(KeyCode::Tab);
  EXPECT_EQ(s.Focused(), "Play") << "closing the popup gives the keys back to the screen";
  s.Key(KeyCode::Return);
  EXPECT_EQ(s.pressed, (std::vector<std::string>{"Yes", "Play"}));
}

TEST(KeyboardNavigationTest, LeftAndRightMoveAFocusedSliderAndUpAndDownLeaveIt) {
  Screen s;
  GameObject& before = s.AddButton(s.root, "Before");
  GameObject& sliderObject = GameObject::Create("Slider", &s.root.transform());
  sliderObject.AddComponent<RectTransform>();
  auto& slider = sliderObject.AddComponent<Slider>();
  slider.SetValue(0.5f);
  // No focus frame is assigned here, so the navigation has to work without one.
  auto& navigation = GameObject::Create("Navigation").AddComponent<KeyboardNavigation>();
  s.navigation = &navigation;
  navigation.AddGroup(s.root, {&before, &sliderObject});
  s.world.RunFrame(1.0 / 60);
  // The first Tab focuses Before and the second reaches the slider.
  s.Key(KeyCode::Tab);
  s.Key(KeyCode::Tab);
  ASSERT_EQ(s.Focused(), "Slider");
  s.Key(KeyCode::Right);
  // One press moves the value by 0.05: 0.5 to 0.55, then two presses of Left bring it to 0.45.
  EXPECT_NEAR(slider.Value(), 0.55f, 1e-5);
  s.Key(KeyCode::Left);
  s.Key(KeyCode::Left);
  EXPECT_NEAR(slider.Value(), 0.45f, 1e-5);
  EXPECT_EQ(s.Focused(), "Slider");
  s.Key(KeyCode::Up);
  EXPECT_EQ(s.Focused(), "Before");
}

}  // namespace
