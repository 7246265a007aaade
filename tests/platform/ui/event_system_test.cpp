/*
 * Checks how scripted pointer input reaches handlers in a canvas hierarchy, in which order, and
 * what stops it. Each test builds its boxes and runs a frame before sending input, then queues
 * events or taps and runs further frames. Recorder components append what they receive to one log
 * held by the fixture, so a single comparison covers both the events and their order across
 * objects. The button tests count clicks and read tints instead.
 */
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "tests/platform/ui/ui_fixture.h"

namespace Platform {
namespace {

// Writes every pointer event it receives into a shared log, as "<name>:<event>:<pointer>".
struct Recorder : Component, IPointerEnterHandler, IPointerExitHandler, IPointerDownHandler, IPointerUpHandler,
                  IPointerClickHandler {
  // Not owned, and null until Record sets it. Write uses it without a check, so a recorder must be
  // attached through Record before events arrive.
  std::vector<std::string>* log = nullptr;
  void Write(const char* what, const PointerEventData& d) {
    log->push_back(Name() + ":" + what + ":" + std::to_string(d.pointerId));
  }
  void OnPointerEnter(PointerEventData& d) override { Write("enter", d); }
  void OnPointerExit(PointerEventData& d) override { Write("exit", d); }
  void OnPointerDown(PointerEventData& d) override { Write("down", d); }
  void OnPointerUp(PointerEventData& d) override { Write("up", d); }
  void OnPointerClick(PointerEventData& d) override { Write("click", d); }
};

class EventSystemTest : public UiFixture {
 protected:
  std::vector<std::string> log;
  // Points the new recorder at the fixture's log, which all recorders of a test share. The
  // returned reference lets a test disable the recorder later.
  Recorder& Record(GameObject& object) {
    auto& r = object.AddComponent<Recorder>();
    r.log = &log;
    return r;
  }
};

using Log = std::vector<std::string>;

// The boxes overlap from 200 to 400 on both axes, so (250,250) lies in both and (150,150) only in
// the lower one.
TEST_F(EventSystemTest, DownUpAndClickGoToTheTopMostTarget) {
  Canvas& canvas = MakeCanvas("Canvas");
  GameObject& below = MakeBox("below", canvas.transform(), 100, 100, 300, 300);
  GameObject& above = MakeBox("above", canvas.transform(), 200, 200, 300, 300);  // later sibling: on top
  Record(below);
  Record(above);
  Frame();
  // Press and release are queued for the same frame and must still give the full sequence. The 10
  // unit drift stays on the same box, so it counts as a click.
  Script().Push(InputEvent::PointerDown(1, {250, 250}));
  Script().Push(InputEvent::PointerUp(1, {260, 260}));
  Frame();
  EXPECT_EQ(log, (Log{"above:enter:1", "above:down:1", "above:up:1", "above:click:1", "above:exit:1"}));

  log.clear();
  Tap(1, {150, 150});  // only the lower box is there
  EXPECT_EQ(log, (Log{"below:enter:1", "below:down:1", "below:up:1", "below:click:1", "below:exit:1"}));

  // A higher canvas covers both, whatever the creation order.
  Canvas& overlay = MakeCanvas("Overlay", 5);
  Record(MakeBox("popup", overlay.transform(), 0, 0, 1080, 1920));
  // Order 1 is still below the overlay's 5, so the popup keeps winning.
  canvas.SetSortingOrder(1);
  Frame();
  log.clear();
  Tap(1, {250, 250});
  // Entry 0 is the enter event, so the press is entry 1.
  EXPECT_EQ(log.at(1), "popup:down:1");
}

TEST_F(EventSystemTest, ReleasingElsewhereIsNoClickAndUpGoesToThePressedObject) {
  Canvas& canvas = MakeCanvas("Canvas");
  Record(MakeBox("a", canvas.transform(), 0, 0, 100, 100));
  Record(MakeBox("b", canvas.transform(), 500, 0, 100, 100));
  Frame();
  // Pressed on one box, dragged to the other and released there. The pressed box gets the up event
  // even though the pointer has left it, and neither box gets a click.
  Script().Push(InputEvent::PointerDown(0, {50, 50}));
  Script().Push(InputEvent::PointerMove(0, {550, 50}));
  Script().Push(InputEvent::PointerUp(0, {550, 50}));
  Frame();
  EXPECT_EQ(log, (Log{"a:enter:0", "a:down:0", "a:exit:0", "b:enter:0", "a:up:0"}));
  EXPECT_EQ(events->HoveredObject(0)->Name(), "b");  // the mouse stays over what it points at
}

TEST_F(EventSystemTest, EnterAndExitFollowTheMouseThroughTheHierarchy) {
  Canvas& canvas = MakeCanvas("Canvas");
  GameObject& panel = MakeBox("panel", canvas.transform(), 0, 0, 500, 500);
  GameObject& inner = MakeBox("inner", panel.transform(), 100, 100, 100, 100);
  Record(panel);
  Record(inner);
  Frame();
  Script().Push(InputEvent::PointerMove(0, {50, 50}));
  Frame();
  // The inner box is a child of the panel, so moving onto it enters the child without leaving the
  // panel.
  Script().Push(InputEvent::PointerMove(0, {150, 150}));
  Frame();
  // Still inside the panel but past the inner box, which ends at 200, so only the inner box gets
  // an exit.
  Script().Push(InputEvent::PointerMove(0, {300, 300}));
  Frame();
  // Leaving altogether exits the panel, the last object still entered.
  Script().Push(InputEvent::PointerLeave(0));
  Frame();
  EXPECT_EQ(log, (Log{"panel:enter:0", "inner:enter:0", "inner:exit:0", "panel:exit:0"}));
}

TEST_F(EventSystemTest, EveryFingerHoldsItsOwnTarget) {
  Canvas& canvas = MakeCanvas("Canvas");
  Record(MakeBox("lane0", canvas.transform(), 0, 0, 360, 300));
  Record(MakeBox("lane1", canvas.transform(), 360, 0, 360, 300));
  Record(MakeBox("lane2", canvas.transform(), 720, 0, 360, 300));
  Frame();
  Script().Push(InputEvent::PointerDown(1, {100, 100}));
  Script().Push(InputEvent::PointerDown(2, {800, 100}));
  Frame();
  EXPECT_TRUE(events->IsPointerPressing(1));
  EXPECT_TRUE(events->IsPointerPressing(2));
  // A third finger lands in the same frame in which the first one lifts. The log follows the order
  // of the queue, so lane1's enter and down come before lane0's up.
  Script().Push(InputEvent::PointerDown(3, {500, 100}));
  Script().Push(InputEvent::PointerUp(1, {100, 100}));
  Frame();
  Script().Push(InputEvent::PointerUp(2, {800, 100}));
  Script().Push(InputEvent::PointerUp(3, {500, 100}));
  Frame();
  EXPECT_EQ(log, (Log{"lane0:enter:1", "lane0:down:1", "lane2:enter:2", "lane2:down:2", "lane1:enter:3",
                      "lane1:down:3", "lane0:up:1", "lane0:click:1", "lane0:exit:1", "lane2:up:2",
                      "lane2:click:2", "lane2:exit:2", "lane1:up:3", "lane1:click:3", "lane1:exit:3"}));
}

TEST_F(EventSystemTest, ADisabledEventSystemDeliversNothingAndForgetsPresses) {
  Canvas& canvas = MakeCanvas("Canvas");
  Record(MakeBox("box", canvas.transform(), 0, 0, 200, 200));
  Frame();
  Script().Push(InputEvent::PointerDown(1, {50, 50}));
  Frame();
  ASSERT_EQ(log.size(), 2u);
  // Disabling drops the press silently: the log keeps its two entries, with no up or exit sent to
  // the box.
  events->SetEnabled(false);
  EXPECT_EQ(EventSystem::Current(), nullptr);
  EXPECT_FALSE(events->IsPointerPressing(1));
  // Input that comes in while the system is disabled is not delivered, neither the release of the
  // old press nor a whole new tap.
  Script().Push(InputEvent::PointerUp(1, {50, 50}));
  Tap(2, {50, 50});
  EXPECT_EQ(log.size(), 2u);

  // Enabled again it starts clean: the old press gets no late up or click.
  events->SetEnabled(true);
  Tap(2, {50, 50});
  // Pointer 1 has an enter and a down with nothing to close them, while pointer 2's tap after
  // enabling is complete.
  EXPECT_EQ(log, (Log{"box:enter:1", "box:down:1", "box:enter:2", "box:down:2", "box:up:2", "box:click:2", "box:exit:2"}));
}

TEST_F(EventSystemTest, TheLastEnabledEventSystemIsTheOnlyOneThatWorks) {
  Canvas& canvas = MakeCanvas("Canvas");
  Record(MakeBox("box", canvas.transform(), 0, 0, 200, 200));
  // Enabled after the fixture's own system, so this one becomes the current one.
  auto& second = GameObject::Create("Second").AddComponent<EventSystem>();
  Frame();
  EXPECT_EQ(EventSystem::Current(), &second);
  Tap(1, {50, 50});
  EXPECT_EQ(std::count(log.begin(), log.end(), "box:click:1"), 1);  // once, not once per system
  // Once the second system is gone, the fixture's system must take over again.
  GameObject::Destroy(&second.gameObject());
  Frame();
  EXPECT_EQ(EventSystem::Current(), events);
}

TEST_F(EventSystemTest, ANonInteractableButtonIgnoresClicksAndShowsTheDisabledTint) {
  Canvas& canvas = MakeCanvas("Canvas");
  GameObject& object = MakeBox("button", canvas.transform(), 0, 0, 200, 100);
  auto& button = object.AddComponent<Button>();
  int clicks = 0;
  button.AddListener([&] { ++clicks; });
  Frame();
  Tap(1, {50, 50});
  EXPECT_EQ(clicks, 1);
  // The tint is read without running a frame, so it has to change during this call.
  button.SetInteractable(false);
  auto* image = object.GetComponent<Image>();
  EXPECT_EQ(image->Tint(), button.Colors().disabled);
  Tap(1, {50, 50});
  EXPECT_EQ(clicks, 1);
  button.SetInteractable(true);

  // A canvas group above can lock it too.
  auto& group = canvas.gameObject().AddComponent<CanvasGroup>();
  // The button itself is interactable again here, so only the group can hold the click back.
  group.SetInteractable(false);
  Tap(1, {50, 50});
  EXPECT_EQ(clicks, 1);
  // Interaction is restored before raycasts are switched off, so the next tap tests the raycast
  // setting alone.
  group.SetInteractable(true);
  group.SetBlocksRaycasts(false);  // and make pointers pass through it
  Tap(1, {50, 50});
  EXPECT_EQ(clicks, 1);
  group.SetBlocksRaycasts(true);
  Tap(1, {50, 50});
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, PressedButtonsShowThePressedTintUntilReleased) {
  Canvas& canvas = MakeCanvas("Canvas");
  GameObject& object = MakeBox("button", canvas.transform(), 0, 0, 200, 100);
  auto& button = object.AddComponent<Button>();
  auto* image = object.GetComponent<Image>();
  Frame();
  EXPECT_EQ(image->Tint(), button.Colors().normal);
  // Press and release are in separate frames here, so the pressed state can be seen in between.
  Script().Push(InputEvent::PointerDown(1, {50, 50}));
  Frame();
  EXPECT_EQ(button.CurrentState(), Selectable::State::Pressed);
  EXPECT_EQ(image->Tint(), button.Colors().pressed);
  Script().Push(InputEvent::PointerUp(1, {50, 50}));
  Frame();
  EXPECT_EQ(image->Tint(), button.Colors().normal);  // the finger left, so not highlighted either
}

TEST_F(EventSystemTest, RaycastsOutsideAMaskMissItsChildren) {
  Canvas& canvas = MakeCanvas("Canvas");
  GameObject& viewport = MakeBox("viewport", canvas.transform(), 0, 0, 300, 300);
  viewport.AddComponent<RectMask>();
  // The viewport's own image no longer takes hits, so only the row can be the target of a tap.
  viewport.GetComponent<Image>()->SetRaycastTarget(false);
  Record(MakeBox("row", viewport.transform(), 0, 250, 300, 200));  // pokes out above the viewport
  Frame();
  // The row spans y 250 to 450 and the mask ends at 300, so y 400 is on the row but cut off, while
  // 280 is inside both.
  Tap(1, {100, 400});
  EXPECT_TRUE(log.empty());
  Tap(1, {100, 280});
  EXPECT_EQ(log.at(1), "row:down:1");
}

TEST_F(EventSystemTest, AHandlerDestroyedWhilePressedIsForgotten) {
  Canvas& canvas = MakeCanvas("Canvas");
  GameObject& box = MakeBox("box", canvas.transform(), 0, 0, 200, 200);
  Record(box);
  Frame();
  // Finger 1 presses the box while pointer 0 hovers over it, so the destroyed object is held in
  // both roles.
  Script().Push(InputEvent::PointerDown(1, {50, 50}));
  Script().Push(InputEvent::PointerMove(0, {60, 60}));
  Frame();
  GameObject::Destroy(&box);
  Frame();
  EXPECT_FALSE(events->IsPointerPressing(1));
  EXPECT_EQ(events->HoveredObject(0), nullptr);
  // A release and a move away would normally send up and exit to the box.
  Script().Push(InputEvent::PointerUp(1, {50, 50}));
  Script().Push(InputEvent::PointerMove(0, {500, 500}));
  Frame();  // nothing is sent to the destroyed object (ASan would report it)
  // The three entries are finger 1's enter and down and pointer 0's enter, all from before the box
  // was destroyed.
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(EventSystemTest, DisabledHandlersAndInactiveObjectsGetNothing) {
  Canvas& canvas = MakeCanvas("Canvas");
  GameObject& box = MakeBox("box", canvas.transform(), 0, 0, 200, 200);
  Recorder& recorder = Record(box);
  Frame();
  // Only the component is disabled here; the object stays active and under the pointer.
  recorder.SetEnabled(false);
  Tap(1, {50, 50});
  EXPECT_TRUE(log.empty());
  // The recorder is enabled again first, so the second tap is ignored because of the inactive
  // object alone.
  recorder.SetEnabled(true);
  box.SetActive(false);
  Tap(1, {50, 50});
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace Platform
