/*
 * Builds small state machines in code, steps them with Advance and checks the state, the fired
 * events and the posed objects after chosen amounts of time. Triggers and integers are set first
 * and take effect at the next Advance, which also moves the clip time, fires events and takes
 * exit-time transitions. PressController supplies the machine used by several tests, while the
 * others build their own. One test goes through World::RunFrame instead, to cover scaled time and
 * re-enabling. The last two tests need no world and check what the builders reject, sort and
 * derive.
 */
#include "platform/render/animator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"

namespace Platform {
namespace {

struct AnimatorFixture : ::testing::Test {
  // The echo setting is static and so outlives the fixture; the destructor turns it on again for
  // the tests that run afterwards.
  AnimatorFixture() { Log::SetEchoToStderr(false); }
  ~AnimatorFixture() override { Log::SetEchoToStderr(true); }
  // The world must stay above the object: members are initialised in declaration order, and Create
  // is given no world to work in, so one has to exist by then.
  World world;
  GameObject& object = GameObject::Create("Button");
};

// A button that pulses when pressed and returns to rest; "Reset" from anywhere.
std::shared_ptr<const AnimatorController> PressController() {
  auto pulse = AnimationClip::Builder("Pulse", 0.5f)
                   .Scale(0, {1, 1, 1})
                   .Scale(0.25f, {2, 2, 1})
                   .Scale(0.5f, {1, 1, 1})
                   .Event(0, "Start")
                   .Event(0.25f, "Peak")
                   .Event(0.5f, "End")
                   .Build();
  // The first state declared is where the machine starts, here Idle. Idle and Off carry no clip.
  // ExitTime counts in clip lengths, so 1 means one full pass of the pulse, 0.5 s.
  return AnimatorController::Builder()
      .State("Idle")
      .State("Pressed", pulse)
      .State("Off")
      .Transition("Idle", "Pressed").Trigger("BtnPressed")
      .Transition("Pressed", "Idle").ExitTime(1)
      .Transition("Idle", "Off").Trigger("Hide")
      .FromAnyState("Idle").Trigger("Reset")
      .Build();
}

TEST_F(AnimatorFixture, TriggersMoveBetweenStatesAndAreConsumed) {
  auto& animator = object.AddComponent<Animator>(PressController());
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  animator.Advance(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  animator.SetTrigger("BtnPressed");
  EXPECT_TRUE(animator.IsTriggerSet("BtnPressed"));
  // A step of zero length still evaluates transitions, so the tests can enter a state without
  // moving its clip time.
  animator.Advance(0.0f);
  EXPECT_EQ(animator.CurrentStateName(), "Pressed");
  EXPECT_FALSE(animator.IsTriggerSet("BtnPressed"));  // used up by the transition
  // A trigger no transition of the current state uses waits for one.
  animator.SetTrigger("Hide");
  // Hide is used only by the transition from Idle to Off, so in Pressed it stays pending.
  animator.Advance(0.1f);
  EXPECT_TRUE(animator.IsInState("Pressed"));
  EXPECT_TRUE(animator.IsTriggerSet("Hide"));
  // Left pending, Hide would still be set when Idle comes back, where the transition to Off uses
  // it.
  animator.ResetTrigger("Hide");
  // 0.1 + 0.5 = 0.6 s, beyond the 0.5 s clip, so the exit time of 1 has been reached.
  animator.Advance(0.5f);  // past the end of the clip: back to rest
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_FALSE(animator.IsTriggerSet("Hide"));
  // From any state, even mid-pulse.
  animator.SetTrigger("BtnPressed");
  animator.Advance(0.01f);
  animator.SetTrigger("Reset");
  animator.Advance(0.01f);
  EXPECT_TRUE(animator.IsInState("Idle"));
  // Unknown names are ignored.
  animator.SetTrigger("NoSuchTrigger");
  EXPECT_EQ(animator.GetInteger("NoSuchInteger"), 0);
}

TEST_F(AnimatorFixture, EventsFireOnceWhenPlaybackPassesTheirTime) {
  auto& animator = object.AddComponent<Animator>(PressController());
  std::vector<std::pair<std::string, float>> fired;
  // The name is captured by value because the loop variable changes. Storing StateTime inside the
  // handler records the clip time at the moment of firing, not after the step.
  for (const char* name : {"Start", "Peak", "End"})
    animator.SetEventHandler(name, [&, name] { fired.emplace_back(name, animator.StateTime()); });
  animator.SetTrigger("BtnPressed");
  // Entering a state fires events placed at time 0 in the same step, even when no time passes.
  animator.Advance(0);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].first, "Start");
  for (int i = 0; i < 4; ++i) animator.Advance(0.05f);  // 0.2 s
  EXPECT_EQ(fired.size(), 1u);
  animator.Advance(0.05f);  // 0.25 s: the peak
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[1].first, "Peak");
  EXPECT_NEAR(fired[1].second, 0.25f, 1e-5f);
  // 0.25 + 0.3 = 0.55 s, past the end at 0.5 s. End has to fire before the exit-time transition
  // leaves Pressed, or a long frame would swallow it.
  animator.Advance(0.3f);  // one long step over the end: fired once, then the state changes
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_EQ(fired[2].first, "End");
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorFixture, SpeedScalesPlaybackAndEventTimes) {
  auto& animator = object.AddComponent<Animator>(PressController());
  int peaks = 0;
  animator.SetEventHandler("Peak", [&] { ++peaks; });
  animator.SetEventHandler("Start", [] {});
  animator.SetEventHandler("End", [] {});
  animator.speed = 2.0f;
  animator.SetTrigger("BtnPressed");
  animator.Advance(0);
  // 0.1 s at speed 2 is 0.2 s of clip, and 0.2 / 0.5 gives a normalized time of 0.4. Peak at 0.25
  // s is still ahead.
  animator.Advance(0.1f);
  EXPECT_EQ(peaks, 0);
  EXPECT_NEAR(animator.NormalizedTime(), 0.4f, 1e-5f);
  animator.Advance(0.03f);  // 0.26 s of clip
  EXPECT_EQ(peaks, 1);
  // Speed 0 freezes the clip: ten seconds add nothing to the 0.26 s, so the exit time is never
  // reached.
  animator.speed = 0;
  animator.Advance(10);
  EXPECT_TRUE(animator.IsInState("Pressed"));
  EXPECT_NEAR(animator.StateTime(), 0.26f, 1e-5f);
}

TEST_F(AnimatorFixture, IntegerParametersDriveALoopThatCountsDown) {
  // One coin clip per coin: the clip repeats while coins remain, each pass calling CountOff.
  auto coin = AnimationClip::Builder("Coin", 0.458f).Scale(0, {1, 1, 1}).Scale(0.2f, {1.5f, 1.5f, 1}).Event(0.3f, "CountOff").Build();
  // Both exits from Coin wait for the end of the clip and their conditions exclude each other:
  // above 0 re-enters Coin and starts its clip over, exactly 0 goes to Idle. With one coin left,
  // CountOff makes it 0 and the same pass is the last.
  auto controller = AnimatorController::Builder()
                        .State("Idle")
                        .State("Coin", coin)
                        .Integer("coins", 0)
                        .Transition("Idle", "Coin").Trigger("start").IntegerGreater("coins", 0)
                        .Transition("Coin", "Coin").ExitTime(1).IntegerGreater("coins", 0)
                        .Transition("Coin", "Idle").ExitTime(1).IntegerEquals("coins", 0)
                        .Build();
  auto& animator = object.AddComponent<Animator>(controller);
  int counted = 0;
  // The handler changes a parameter while Advance is still running, so the machine has to accept
  // writes from inside an event.
  animator.SetEventHandler("CountOff", [&] {
    ++counted;
    animator.SetInteger("coins", animator.GetInteger("coins") - 1);
  });
  const int coins = 7;
  const float duration = 2.0f;
  // Seven coins in 2 s leave about 0.286 s for each; 0.458 / 0.286 gives a speed of about 1.6.
  animator.speed = 0.458f / (duration / coins);
  animator.SetInteger("coins", coins);
  EXPECT_EQ(animator.GetInteger("coins"), coins);
  animator.SetTrigger("start");
  float elapsed = 0;
  // The 0.1 s minimum keeps the loop from ending on the Idle it starts in, and the 10 s limit ends
  // it if the machine never returns.
  while (!(elapsed > 0.1f && animator.IsInState("Idle")) && elapsed < 10) {
    animator.Advance(1.0f / 60);
    elapsed += 1.0f / 60;
  }
  EXPECT_EQ(counted, coins);
  EXPECT_EQ(animator.GetInteger("coins"), 0);
  // One pass lasts about 17.14 frames. Rounding all seven up to 18 frames would take at least 2.1
  // s, the edge of the tolerance, so time left over at a restart has to carry into the next pass.
  EXPECT_NEAR(elapsed, duration, 0.1f);
}

TEST_F(AnimatorFixture, ClipsPoseTheObjectAndItsChildrenAndHoldDefaultsElsewhere) {
  // Scale, child position and alpha get unusual values before the Animator is added; these are the
  // defaults that Rest must hold and later restore.
  object.transform().localScale = {3, 3, 3};
  GameObject& light = GameObject::Create("Light", &object.transform());
  light.transform().localPosition = {0, 1, 0};
  auto& sprite = light.AddComponent<SpriteRenderer>(Sprite::FromTexture(Texture::White()), Color(1, 0.5f, 0, 0.8f));
  // Tracks written before On pose the animator's own object; those after it pose the child of that
  // name.
  auto flash = AnimationClip::Builder("Flash", 1.0f)
                   .Scale(0, {1, 1, 1})
                   .Scale(1, {2, 4, 1})
                   .On("Light")
                   .Alpha(0, 0)
                   .Alpha(0.5f, 1)
                   .Alpha(1, 0)
                   .Position(0, {0, 0, 0})
                   .Position(1, {0, 10, 0})
                   .Build();
  auto controller = AnimatorController::Builder()
                        .State("Rest")
                        .State("Flash", flash)
                        .Transition("Rest", "Flash").Trigger("Anim")
                        .FromAnyState("Rest").Trigger("Reset")
                        .Build();
  auto& animator = object.AddComponent<Animator>(controller);
  animator.Advance(0);  // the rest pose holds what the objects had
  EXPECT_EQ(object.transform().localScale, Vector3(3, 3, 3));
  EXPECT_FLOAT_EQ(sprite.color.a, 0.8f);
  animator.SetTrigger("Anim");
  animator.Advance(0);
  // A quarter of the 1 s clip, with linear blending between keys: scale x is 1 + 0.25 * 1 = 1.25,
  // y is 1 + 0.25 * 3 = 1.75, the child's height is 2.5, and alpha is halfway to its key at 0.5 s.
  animator.Advance(0.25f);
  EXPECT_NEAR(object.transform().localScale.x, 1.25f, 1e-5f);
  EXPECT_NEAR(object.transform().localScale.y, 1.75f, 1e-5f);
  EXPECT_NEAR(sprite.color.a, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(sprite.color.r, 1.0f);  // alpha alone changes
  EXPECT_FLOAT_EQ(sprite.color.g, 0.5f);
  EXPECT_NEAR(light.transform().localPosition.y, 2.5f, 1e-5f);
  animator.Advance(5);  // a clip that does not loop holds its last frame
  EXPECT_NEAR(object.transform().localScale.y, 4.0f, 1e-5f);
  EXPECT_NEAR(sprite.color.a, 0.0f, 1e-5f);
  // Rest has no clip, so returning to it must put back what Flash changed, on the child as well as
  // on the object itself.
  animator.SetTrigger("Reset");
  animator.Advance(0.1f);
  EXPECT_TRUE(animator.IsInState("Rest"));
  EXPECT_EQ(object.transform().localScale, Vector3(3, 3, 3));
  EXPECT_FLOAT_EQ(sprite.color.a, 0.8f);
  EXPECT_NEAR(light.transform().localPosition.y, 1.0f, 1e-5f);
}

TEST_F(AnimatorFixture, LoopingClipRepeatsItsEventsAndQueriesReportTheState) {
  auto spin = AnimationClip::Builder("Spin", 0.4f).Loop().Event(0.1f, "Tick").Build();
  auto idle = AnimationClip::Builder("Idle", 2.0f).Build();
  // The third argument of State is a speed for that state alone. DefaultState overrides the rule
  // that the first declared state is the start.
  auto controller = AnimatorController::Builder().State("Idle", idle).State("Spin", spin, 2.0f)
                        .DefaultState("Spin").Transition("Spin", "Idle").Trigger("stop").Build();
  ASSERT_EQ(controller->AnimationClips().size(), 2u);
  EXPECT_FLOAT_EQ(controller->AnimationClips()[0]->Length(), 2.0f);  // states keep their declared order
  auto& animator = object.AddComponent<Animator>(controller);
  int ticks = 0;
  animator.SetEventHandler("Tick", [&] { ++ticks; });
  EXPECT_EQ(animator.CurrentStateName(), "Spin");
  EXPECT_FLOAT_EQ(animator.CurrentClipLength(), 0.4f);
  // The ticks fall at 0.1, 0.5, 0.9, 1.3 and 1.7 s of clip, so a single step has to fire the event
  // again for each repetition it crosses. Normalized time keeps counting passes and does not wrap
  // at 1.
  animator.Advance(1.0f);  // state speed 2: 2 s of clip, five repetitions
  EXPECT_EQ(ticks, 5);
  EXPECT_NEAR(animator.NormalizedTime(), 5.0f, 1e-4f);
  animator.SetTrigger("stop");
  animator.Advance(0.01f);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  // The start offset is a fraction of the clip: 0.5 of 0.4 s is 0.2 s. An unknown state name
  // returns false.
  EXPECT_TRUE(animator.Play("Spin", 0.5f));
  EXPECT_NEAR(animator.StateTime(), 0.2f, 1e-6f);
  EXPECT_FALSE(animator.Play("Nowhere"));
}

TEST_F(AnimatorFixture, RunsInTheFrameLoopOnScaledTimeAndRestartsWhenReenabled) {
  auto& animator = object.AddComponent<Animator>(PressController());
  animator.SetEventHandler("Start", [] {});
  animator.SetEventHandler("Peak", [] {});
  animator.SetEventHandler("End", [] {});
  animator.SetTrigger("BtnPressed");
  // The scale is global, so it is set back to 1 after the two frames. The second frame adds 0.2 *
  // 0.5 = 0.1 s to the state.
  Time::SetTimeScale(0.5f);
  world.RunFrame(0.2);
  world.RunFrame(0.2);
  Time::SetTimeScale(1.0f);
  EXPECT_TRUE(animator.IsInState("Pressed"));
  EXPECT_NEAR(animator.StateTime(), 0.1f, 1e-4f);  // the first frame entered the state
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST(AnimatorControllerBuilder, RejectsMachinesThatCannotWork) {
  // Rejected in turn: no states at all, an unknown target, an unknown source, a transition with
  // neither condition nor exit time, a trigger with no transition to belong to, a repeated state
  // name, and an integer used as a trigger.
  EXPECT_THROW(AnimatorController::Builder().Build(), std::invalid_argument);
  EXPECT_THROW(AnimatorController::Builder().State("A").Transition("A", "B").Trigger("t").Build(),
               std::invalid_argument);
  EXPECT_THROW(AnimatorController::Builder().State("A").Transition("Z", "A").Trigger("t").Build(),
               std::invalid_argument);
  EXPECT_THROW(AnimatorController::Builder().State("A").State("B").Transition("A", "B").Build(),
               std::invalid_argument);
  EXPECT_THROW(AnimatorController::Builder().State("A").Trigger("t").Build(), std::invalid_argument);
  EXPECT_THROW(AnimatorController::Builder().State("A").State("A").Build(), std::invalid_argument);
  EXPECT_THROW(AnimatorController::Builder().State("A").Integer("x").Transition("A", "A").Trigger("x").Build(),
               std::invalid_argument);
  // The message has to name the missing state, so that a broken controller can be traced.
  try {
    AnimatorController::Builder().State("Idle").Transition("Idle", "Gone").Trigger("go").Build();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Gone"), std::string::npos);
  }
}

TEST(AnimationClipBuilder, SortsKeysAndDerivesTheLength) {
  // No length is declared, so it comes from the latest time in the clip: the event at 0.9 s, not
  // the last key at 0.6 s.
  auto clip = AnimationClip::Builder("Late").Alpha(0.6f, 1).Alpha(0.2f, 0).Event(0.9f, "Done").Build();
  EXPECT_FLOAT_EQ(clip->Length(), 0.9f);
  ASSERT_EQ(clip->Tracks().size(), 1u);
  EXPECT_FLOAT_EQ(clip->Tracks()[0].keys[0].time, 0.2f);
  // 0.4 s lies halfway between the keys at 0.2 s (0) and 0.6 s (1). Outside the keys the nearest
  // one holds. Alpha is a single value and is kept in x.
  EXPECT_NEAR(clip->Tracks()[0].Sample(0.4f).x, 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(clip->Tracks()[0].Sample(0.0f).x, 0.0f);
  EXPECT_FLOAT_EQ(clip->Tracks()[0].Sample(5.0f).x, 1.0f);
  // An event beyond a declared length moves to the end, where it can still fire.
  auto shortClip = AnimationClip::Builder("Short", 0.5f).Event(2.0f, "X").Build();
  EXPECT_FLOAT_EQ(shortClip->Events()[0].time, 0.5f);
}

}  // namespace
}  // namespace Platform
