/*
 * Feeds scripted events to an InputSystem and reads the outcome back as pointer, key and lane
 * state. Pushed events wait in the script until the next World frame, which turns them into state
 * before components update. Pressed and released flags describe that one frame, while held state
 * lasts until the matching release. The static Input functions read the installed system and give
 * neutral answers when there is none.
 */
#include "platform/input/input_system.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace Platform {
namespace {

// The order of the members matters: input is installed into world, and script refers to an object
// reached through input, so each needs the ones above it to be initialised first.
class InputSystemTest : public testing::Test {
 protected:
  World world;
  std::shared_ptr<InputSystem> input = InputSystem::Install(world, false);
  ScriptedInputSource& script = input->Script();
  void Frame() { world.RunFrame(1.0 / 60); }
};

TEST_F(InputSystemTest, SeveralFingersAreHeldAtOnceAndReleasedIndependently) {
  script.Push(InputEvent::PointerDown(1, {100, 200}));
  script.Push(InputEvent::PointerDown(2, {500, 200}));
  script.Push(InputEvent::PointerDown(3, {900, 200}));
  Frame();
  EXPECT_EQ(input->PressedPointerCount(), 3);
  EXPECT_TRUE(input->GetPointer(2)->pressedThisFrame);

  script.Push(InputEvent::PointerMove(2, {520, 260}));
  script.Push(InputEvent::PointerUp(1, {100, 200}));
  Frame();
  EXPECT_EQ(input->PressedPointerCount(), 2);
  // A lifted finger can still be looked up in the frame of its release, flagged as released but no
  // longer present.
  const Pointer* one = input->GetPointer(1);
  EXPECT_TRUE(one->releasedThisFrame);
  EXPECT_FALSE(one->present);
  const Pointer* two = input->GetPointer(2);
  EXPECT_TRUE(two->pressed);
  EXPECT_FALSE(two->pressedThisFrame);
  // The delta is the movement within the frame, from (500, 200) to (520, 260), while pressPosition
  // stays where the finger first went down.
  EXPECT_FLOAT_EQ(two->delta.x, 20);
  EXPECT_FLOAT_EQ(two->delta.y, 60);
  EXPECT_FLOAT_EQ(two->pressPosition.x, 500);

  Frame();
  EXPECT_FALSE(input->GetPointer(1)->releasedThisFrame);
  EXPECT_FLOAT_EQ(input->GetPointer(2)->delta.x, 0);
  int listed = 0;
  input->ForEachPointer([&](const Pointer&) { ++listed; });
  // Fingers 2 and 3 are still down; finger 1 was lifted earlier and is not visited.
  EXPECT_EQ(listed, 2);
  // Ids run from 0 to kMaxPointers - 1, so this is the first one out of range.
  EXPECT_EQ(input->GetPointer(InputSystem::kMaxPointers), nullptr);
}

TEST_F(InputSystemTest, KeysReportDownHeldAndUpEvenWithinOneFrame) {
  script.Push(InputEvent::KeyDown(KeyCode::Escape));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::BackKeyDown());
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  script.Push(InputEvent::KeyDown(KeyCode::Escape, true));  // auto-repeat is not a new press
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  script.Push(InputEvent::KeyUp(KeyCode::Escape));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

  // PressKey queues a down and an up together. Both edges must be reported for the frame even
  // though the key is no longer held at its end.
  script.PressKey(KeyCode::Backspace);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Backspace));
  EXPECT_FALSE(Input::GetKey(KeyCode::Backspace));
}

TEST_F(InputSystemTest, LanesFollowAnyOfTheirKeys) {
  EXPECT_EQ(input->LaneKeys(0), (std::vector<KeyCode>{KeyCode::A, KeyCode::J, KeyCode::Left}));
  script.Push(InputEvent::KeyDown(KeyCode::A));
  script.Push(InputEvent::KeyDown(KeyCode::Right));
  Frame();
  EXPECT_TRUE(Input::GetLaneDown(0));
  EXPECT_TRUE(Input::GetLane(0));
  EXPECT_FALSE(Input::GetLane(1));
  EXPECT_TRUE(Input::GetLaneDown(2));

  // A second key of a held lane is not a second press; the lane stays held until both are up.
  script.Push(InputEvent::KeyDown(KeyCode::J));
  // J goes down before A comes up in the same frame, so the number of held keys in lane 0 goes 1,
  // 2, 1. It never reaches 0, and the lane reports neither edge.
  script.Push(InputEvent::KeyUp(KeyCode::A));
  Frame();
  EXPECT_FALSE(Input::GetLaneDown(0));
  EXPECT_FALSE(Input::GetLaneUp(0));
  EXPECT_TRUE(Input::GetLane(0));
  script.Push(InputEvent::KeyUp(KeyCode::J));
  Frame();
  EXPECT_TRUE(Input::GetLaneUp(0));
  EXPECT_FALSE(Input::GetLane(0));
  EXPECT_TRUE(Input::GetLane(2));

  // Rebinding keeps a held key counted when it stays bound.
  input->SetLaneKeys(2, {KeyCode::Right, KeyCode::Alpha3, KeyCode::None, KeyCode::Right});
  // None is left out and the repeated Right is kept once, in the order of first appearance.
  EXPECT_EQ(input->LaneKeys(2), (std::vector<KeyCode>{KeyCode::Right, KeyCode::Alpha3}));
  EXPECT_TRUE(Input::GetLane(2));
  // Right is still held but no longer bound to the lane, so the lane stops being held at once,
  // without a key release.
  input->SetLaneKeys(2, {KeyCode::Alpha3});
  EXPECT_FALSE(Input::GetLane(2));
  // An index that has no lane reads as not held.
  EXPECT_FALSE(Input::GetLane(7));
}

// Latches the result, because GetKeyDown is true for one frame only and the test looks after the
// frame has ended.
struct ReadsInputInUpdate : Component {
  bool sawDown = false;
  void Update() override { sawDown = sawDown || Input::GetKeyDown(KeyCode::Space); }
};

TEST_F(InputSystemTest, ComponentsSeeTheFramesInputInUpdate) {
  auto& reader = GameObject::Create("reader").AddComponent<ReadsInputInUpdate>();
  Frame();
  script.PressKey(KeyCode::Space);
  Frame();
  EXPECT_TRUE(reader.sawDown);
  // The press counts as two events, its down and its up.
  EXPECT_EQ(input->FrameEvents().size(), 2u);
}

TEST(InputSystemInstall, HeadlessReadsNoSdlEventsAndCurrentEndsWithTheWorld) {
  {
    World world;
    auto input = InputSystem::Install(world, false);
    EXPECT_EQ(input->Sdl(), nullptr);
    EXPECT_EQ(InputSystem::Current(), input.get());
    input.reset();  // the world still holds it
    EXPECT_NE(InputSystem::Current(), nullptr);
  }
  // Destroying the world drops the last reference to the system, and Current must not be left
  // pointing at it.
  EXPECT_EQ(InputSystem::Current(), nullptr);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::Mouse().present);
}

TEST(KeyCodeNames, RoundTripIgnoringCase) {
  // Two codes that shared a name could not both survive the round trip, so this also proves that
  // the names are distinct.
  for (int i = 1; i < kKeyCodeCount; ++i) {
    auto key = static_cast<KeyCode>(i);
    EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key);
  }
  EXPECT_EQ(KeyCodeFromName("escape"), KeyCode::Escape);
  // Only whole names match; an abbreviation gives no key.
  EXPECT_EQ(KeyCodeFromName("Esc"), std::nullopt);
}

}  // namespace
}  // namespace Platform
