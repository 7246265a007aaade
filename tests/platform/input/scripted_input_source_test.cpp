/*
 * Checks that input events prepared in advance, by code or as a text script, come out once the
 * world's clock reaches their time. LoadScript turns each line, a time in seconds and a command,
 * into one or more pending events, or refuses the whole script. Due events leave the queue through
 * Poll or appear in the input system's frame. Clicks on named objects and lane commands are
 * resolved only when due, and the object locator they use is static, so a test that sets it must
 * clear it again.
 */
#include "platform/input/scripted_input_source.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/input/input_system.h"

namespace Platform {
namespace {

TEST(ScriptedInputSource, ScheduledEventsArriveInTheFrameThatReachesTheirTime) {
  World world;
  auto input = InputSystem::Install(world, false);
  auto& script = input->Script();
  // Queued later-first on purpose: delivery follows the time, not the order of the calls.
  script.Schedule(0.05, InputEvent::KeyDown(KeyCode::S));
  script.Schedule(0.02, InputEvent::KeyDown(KeyCode::A));
  // Push takes no time, so the event arrives in the very next frame.
  script.Push(InputEvent::KeyDown(KeyCode::D));
  world.RunFrame(0.01);  // real time 0.01
  EXPECT_TRUE(input->GetKeyDown(KeyCode::D));
  EXPECT_FALSE(input->GetKey(KeyCode::A));
  world.RunFrame(0.01);  // 0.02
  EXPECT_TRUE(input->GetKeyDown(KeyCode::A));
  EXPECT_FALSE(input->GetKey(KeyCode::S));
  // S was due at 0.05, between two frames, and arrives in the first frame after that.
  world.RunFrame(0.04);  // 0.06
  EXPECT_TRUE(input->GetKeyDown(KeyCode::S));
  EXPECT_EQ(script.PendingCount(), 0u);
}

TEST(ScriptedInputSource, LoadsAReplayScript) {
  ScriptedInputSource script;
  std::string error;
  ASSERT_TRUE(script.LoadScript(
      "# warm-up\n"
      "0.5 tap 1 540 300\n"
      "0.25 down 2 100 200\n"
      "\n"
      "1 move 2 110 210\n"
      "1 up 2 110 210\n"
      "1.5 press escape\n"
      "2 key Left\n"
      "2.5 keyup Left\n"
      "3 wheel -1.5\n"
      "3 leave 0\n"
      "4 text Привет мир\n",
      &error))
      << error;
  // Ten commands give twelve events, because tap and press each make a down and an up. The comment
  // and the blank line give none.
  EXPECT_EQ(script.PendingCount(), 12u);
  World world;  // time starts at 0
  // Only the event at 0.25 is due by 0.3, though the script lists the tap at 0.5 before it.
  world.RunFrame(0.3);
  std::vector<InputEvent> out;
  script.Poll(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, InputEvent::Type::PointerDown);
  EXPECT_EQ(out[0].pointerId, 2);
  for (int i = 0; i < 20; ++i) world.RunFrame(0.25);
  // Poll appends, so the eleven remaining events follow the one already in the list.
  script.Poll(out);
  ASSERT_EQ(out.size(), 12u);
  EXPECT_EQ(out[1].type, InputEvent::Type::PointerDown);  // the tap, at 0.5
  EXPECT_EQ(out[2].type, InputEvent::Type::PointerUp);
  EXPECT_EQ(out[5].key, KeyCode::Escape);
  EXPECT_EQ(out[6].type, InputEvent::Type::KeyUp);
  EXPECT_FLOAT_EQ(out[9].wheel, -1.5f);
  EXPECT_EQ(out[10].type, InputEvent::Type::PointerLeave);
  EXPECT_STREQ(out[11].text, "Привет мир");
}

TEST(ScriptedInputSource, AMalformedScriptQueuesNothingAndNamesTheLine) {
  // The last entry gives its length because a plain literal would end at the zero byte.
  const std::string bad[] = {"1 tap 1 540\n", "x down 0 1 1\n", "1 key NoSuchKey\n", "1 jump 0\n", "-1 press A\n",
                             "1 down -2 0 0\n", "1 text\n", "1 text Caf\xE9\n", "1 text \xCE\n",
                             std::string("1 text a\0b\n", 10)};
  for (const std::string& text : bad) {
    ScriptedInputSource script;
    std::string error;
    std::string withGoodLine = "0 press A\n" + text;
    EXPECT_FALSE(script.LoadScript(withGoodLine, &error)) << text;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_EQ(script.PendingCount(), 0u);
  }
}

TEST(ScriptedInputSource, ClicksFindTheirObjectAndLanesTheirKeyWhenDue) {
  World world;
  auto input = InputSystem::Install(world, false);
  // Lane 2 gets a key of its own, while lane 1 keeps its default, so both lookups are tested.
  input->SetLaneKeys(2, {KeyCode::L});
  Vector2 buttonAt{100, 200};
  ScriptedInputSource::SetObjectLocator([&](std::string_view path) -> std::optional<Vector2> {
    if (path == "HUD/Pause Panel/Restart") return buttonAt;
    return std::nullopt;
  });
  auto& script = input->Script();
  std::string error;
  ASSERT_TRUE(script.LoadScript("0.1 click HUD/Pause Panel/Restart\n"
                                "0.1 lanepress 1\n"
                                "0.2 lanedown 2\n"
                                "0.3 laneup 2\n"
                                "0.3 click Nowhere\n",
                                &error))
      << error;
  buttonAt = {300, 400};  // the object moved after the script was read
  world.RunFrame(0.1);
  const auto& frame = input->FrameEvents();
  // The click and the lane press each make a down and an up, in script order.
  ASSERT_EQ(frame.size(), 4u);
  EXPECT_EQ(frame[0].type, InputEvent::Type::PointerDown);
  EXPECT_EQ(frame[0].position, (Vector2{300, 400}));
  EXPECT_EQ(frame[1].type, InputEvent::Type::PointerUp);
  EXPECT_EQ(frame[2].key, InputSystem::DefaultLaneKeys(1).front());
  EXPECT_EQ(frame[3].type, InputEvent::Type::KeyUp);
  world.RunFrame(0.1);
  EXPECT_TRUE(input->GetLaneDown(2));
  EXPECT_TRUE(input->GetKey(KeyCode::L));
  world.RunFrame(0.1);
  EXPECT_TRUE(input->GetLaneUp(2));
  EXPECT_EQ(input->FrameEvents().size(), 1u);  // the click on a missing object is dropped
  // The locator outlives this test's script and refers to the local buttonAt, so it is cleared
  // before that goes away.
  ScriptedInputSource::SetObjectLocator(nullptr);

  ScriptedInputSource bad;
  for (const char* text : {"1 click\n", "1 lanedown 3\n", "1 laneup x\n", "1 lanepress 1 2\n"}) {
    EXPECT_FALSE(bad.LoadScript(text, &error)) << text;
    EXPECT_EQ(bad.PendingCount(), 0u);
  }
}

TEST(ScriptedInputSource, ALongTextArrivesInPiecesBetweenCharacters) {
  ScriptedInputSource script;
  std::string text;
  // Makes 40 bytes, and the ending adds 12. The first piece takes 15 letters, 30 bytes, since 31
  // would split the sixteenth; the other 22 bytes form the second piece.
  for (int i = 0; i < 20; ++i) text += "ж";  // two bytes each
  text += " and the end";
  std::string error;
  ASSERT_TRUE(script.LoadScript("1 text " + text + "\n", &error)) << error;
  std::string joined;
  for (const auto& item : script.Pending()) {
    ASSERT_EQ(item.event.type, InputEvent::Type::Text);
    EXPECT_LE(std::strlen(item.event.text), 31u);
    joined += item.event.text;
  }
  EXPECT_EQ(script.PendingCount(), 2u);
  EXPECT_EQ(joined, text);
}

TEST(InputEventText, LongTextIsCutAtACharacterBoundary) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "ж";  // two bytes each
  // Built directly, an event keeps only the first 15 whole letters; the rest is not passed on in a
  // second event.
  InputEvent e = InputEvent::Text(text.c_str());
  EXPECT_EQ(std::strlen(e.text), 30u);
}

}  // namespace
}  // namespace Platform
