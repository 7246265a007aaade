/*
 * Builds a toggle group in a fresh world, clicks its members and checks which stay on, in what
 * order they were chosen and what each click reports. The fixture wires up the members and their
 * callbacks, then runs one frame so that the starting selection is in place before a test clicks.
 * The last test does the same for a toggle that belongs to no group.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/world.h"
#include "widgets/button_toggle.h"
#include "widgets/button_toggle_group.h"

using namespace Platform;
using namespace Kovo;

namespace {

// The switch callbacks hold this object's address and write into its reports, so a fixture has to
// stay where it was constructed; the tests keep it as a plain local.
struct GroupFixture {
  World world;
  ButtonToggleGroup* group = nullptr;
  std::vector<ButtonToggle*> toggles;
  std::vector<std::vector<bool>> reports;

  GroupFixture(int members, int maxToggled, bool replaceable, int defaultButton = 0) {
    GameObject& root = GameObject::Create("Group");
    group = &root.AddComponent<ButtonToggleGroup>();
    group->maxToggled = maxToggled;
    group->SelectionReplaceable = replaceable;
    group->defaultButton = defaultButton;
    // Sized before the callbacks exist, because they index into it and never grow it.
    reports.resize(static_cast<size_t>(members));
    for (int i = 0; i < members; ++i) {
      ButtonToggle& t = GameObject::Create("t" + std::to_string(i), &root.transform()).AddComponent<ButtonToggle>();
      t.SetOnSwitch([this, i](bool on) { reports[static_cast<size_t>(i)].push_back(on); });
      toggles.push_back(&t);
      group->buttons.push_back(&t);
    }
    world.RunFrame(1.0 / 60);  // the group's Start switches the default member on
  }
  std::vector<bool> States() const {
    std::vector<bool> s;
    for (auto* t : toggles) s.push_back(t->IsSelected());
    return s;
  }
};

}  // namespace

TEST(ButtonToggleTest, RadioGroupMovesTheSelectionAndReclickingChangesNothing) {
  GroupFixture f(3, 1, true);
  EXPECT_EQ(f.States(), (std::vector<bool>{true, false, false}));
  f.toggles[2]->Click();
  EXPECT_EQ(f.States(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(f.group->firstSelected(), 2);
  f.toggles[2]->Click();
  EXPECT_EQ(f.States(), (std::vector<bool>{false, false, true}));
  // The first true comes from the click that switched member 2 on, the second from the re-click
  // that left it on.
  EXPECT_EQ(f.reports[2], (std::vector<bool>{true, true})) << "a re-click still reports its state";
}

TEST(ButtonToggleTest, FullGroupThatIsNotReplaceableIgnoresOffMembers) {
  GroupFixture f(3, 1, false);
  f.toggles[1]->Click();
  EXPECT_EQ(f.States(), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(f.reports[1].empty()) << "an ignored click reports nothing";
}

TEST(ButtonToggleTest, SwitchingOffTheSecondOldestKeepsTheOthersInOrder) {
  GroupFixture f(4, 3, false);
  // With this flag set, a click on a member that is on switches it off; the third click below
  // depends on that.
  for (ButtonToggle* t : f.toggles) t->Unselectable = true;
  f.toggles[2]->Click();
  f.toggles[3]->Click();
  ASSERT_EQ(f.group->CurrentToggled(), 3);
  f.toggles[2]->Click();  // the second-oldest goes off
  // Each entry is a member's rank by age of selection, counted from 1, with 0 for off. The order
  // was 0, 2, 3; once member 2 leaves, member 3 moves up from rank 3 to rank 2.
  EXPECT_EQ(f.group->Selections(), (std::vector<int>{1, 0, 0, 2}));
  std::vector<ButtonToggle*> selected = f.group->GetSelected();
  ASSERT_EQ(selected.size(), 2u);
  EXPECT_EQ(selected[0], f.toggles[0]);
  EXPECT_EQ(selected[1], f.toggles[3]);
  // An index past the four members throws instead of answering false.
  EXPECT_THROW((void)f.group->IsSelected(7), std::out_of_range);
}

TEST(ButtonToggleTest, ReplaceableGroupDropsTheOldestAndStrangersAreRefused) {
  GroupFixture f(3, 2, true);
  f.toggles[1]->Click();
  f.toggles[2]->Click();  // full: member 0, the oldest, gives way
  EXPECT_EQ(f.States(), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(f.group->firstSelected(), 1);
  // This toggle was never put in the group's buttons, so the group has no index for it.
  ButtonToggle& stranger = GameObject::Create("stranger").AddComponent<ButtonToggle>();
  EXPECT_THROW(f.group->OnToggleOn(stranger), std::invalid_argument);
}

TEST(ButtonToggleTest, StandaloneUnselectableAlternatesAndReportsEachState) {
  World world;
  ButtonToggle& t = GameObject::Create("t").AddComponent<ButtonToggle>();
  t.Unselectable = true;
  std::vector<bool> reports;
  int clicks = 0;
  Subscription s = t.onClick.Subscribe([&] { ++clicks; });
  t.SetOnSwitch([&](bool on) { reports.push_back(on); });
  // Three clicks go on, off, on, and each one reports once.
  for (int i = 0; i < 3; ++i) t.Click();
  EXPECT_EQ(reports, (std::vector<bool>{true, false, true}));
  // Switching on raises onClick itself and once more through the switch callback; switching off only there.
  EXPECT_EQ(clicks, 2 + 1 + 2);
}
