/*
 * Shows and hides a popup directly and through the Escape key, and checks its visibility and the
 * handlers called on the way. Key presses are scripted and take effect in the next frame.
 */
#include "widgets/popup_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"

using namespace Platform;
using Kovo::PopupController;

TEST(PopupControllerTest, ShowsAndHidesItsObjectAndTheBackKeyClosesItUnlessBlocked) {
  World world;
  auto input = InputSystem::Install(world, false);
  GameObject& object = GameObject::Create("Popup");
  GameObject::Create("Content", &object.transform());
  auto& popup = object.AddComponent<PopupController>();
  object.SetActive(false);
  std::vector<std::string> calls;
  // The flag is printed as 1 or 0, which shows that visibility has already changed when a handler
  // runs.
  popup.onShow = [&] { calls.push_back("show:" + std::to_string(popup.IsVisible())); };
  popup.onHide = [&] { calls.push_back("hide:" + std::to_string(popup.IsVisible())); };

  EXPECT_FALSE(popup.IsVisible());
  popup.Show();
  EXPECT_TRUE(object.ActiveSelf());
  world.RunFrame(1.0 / 60);
  input->Script().PressKey(KeyCode::Backspace);  // not the back key of popups
  world.RunFrame(1.0 / 60);
  EXPECT_TRUE(popup.IsVisible());
  input->Script().PressKey(KeyCode::Escape);
  world.RunFrame(1.0 / 60);
  EXPECT_FALSE(popup.IsVisible());
  EXPECT_EQ(calls, (std::vector<std::string>{"show:1", "hide:0"}));

  // Blocking affects only the Escape key; the direct call to Hide below still closes the popup.
  popup.SetBlockBackButton(true);
  popup.Show();
  input->Script().PressKey(KeyCode::Escape);
  world.RunFrame(1.0 / 60);
  EXPECT_TRUE(popup.IsVisible());
  popup.Hide();
  // The second show and hide add two calls to the first two.
  EXPECT_EQ(calls.size(), 4u);

  // Without handlers nothing is called; a hidden popup takes no back key.
  popup.onShow = nullptr;
  popup.onHide = nullptr;
  popup.SetBlockBackButton(false);
  popup.Show();
  popup.Hide();
  input->Script().PressKey(KeyCode::Escape);
  world.RunFrame(1.0 / 60);
  EXPECT_FALSE(popup.IsVisible());
  EXPECT_EQ(calls.size(), 4u);
}

TEST(PopupControllerTest, AHideHandlerMayReplaceItself) {
  World world;
  GameObject& object = GameObject::Create("Popup");
  auto& popup = object.AddComponent<PopupController>();
  int first = 0, second = 0;
  popup.onHide = [&] {
    ++first;
    // Assigning may destroy the closure that is running, so nothing it captured is used after this
    // statement.
    popup.onHide = [&] { ++second; };
  };
  popup.Hide();
  popup.Show();
  // The first Hide ran the original handler and this one runs its replacement, so both counts end
  // at 1.
  popup.Hide();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}
