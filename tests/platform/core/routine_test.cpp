/*
 * Runs coroutine routines on a host component and steps a World frame by frame with a fixed
 * length, so that each wait ends on a frame that can be worked out beforehand. The routines write
 * to locals held by reference, and the tests read those locals between frames. Covered are waits
 * on scaled time, real time, conditions, operations and child routines, and the ways a routine
 * ends early: its host is destroyed or deactivated, or its body throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

using namespace Platform;

namespace {
constexpr double kFrame = 1.0 / 60;

struct Host : Component {};

// The coroutine frame holds frameDone by reference, so the caller's variable must outlive the
// routine. Storing the frame number instead of a flag lets a test check the exact frame in which
// the wait ended.
Routine WaitThenMark(double seconds, int& frameDone) {
  co_await WaitSeconds(seconds);
  frameDone = static_cast<int>(Time::FrameCount());
}

// Gives the test a public way to call Complete(), so it decides when the awaited operation ends.
struct AsyncFlag : AsyncOperation {
  void Finish() { Complete(); }
};
}  // namespace

TEST(RoutineTest, HalfSecondWaitTakesHalfASecondAtScaleOneAndNeverEndsAtScaleZero) {
  World world;
  Host& host = GameObject::Create("host").AddComponent<Host>();
  // With the count already at 1, a doneAt of 0 can only mean that the wait has not ended. The wait
  // takes 0.5 / (1/60) = 30 frames, so it ends in frame 31.
  world.RunFrame(kFrame);  // frame 1
  int doneAt = 0;
  host.StartRoutine(WaitThenMark(0.5, doneAt));
  for (int i = 0; i < 40 && doneAt == 0; ++i) world.RunFrame(kFrame);
  EXPECT_EQ(doneAt, 1 + 30) << "0.5 s is 30 frames of 1/60 s";

  Time::SetTimeScale(0);
  int never = 0;
  host.StartRoutine(WaitThenMark(0.5, never));
  // These 300 frames are 5 s of unscaled time, ten times the wait.
  for (int i = 0; i < 300; ++i) world.RunFrame(kFrame);
  EXPECT_EQ(never, 0);
  Time::SetTimeScale(1);
  // Scaled time stood still until here, so the whole wait is still ahead: 30 frames, plus one to
  // spare.
  for (int i = 0; i < 31; ++i) world.RunFrame(kFrame);
  EXPECT_NE(never, 0);
}

TEST(RoutineTest, RealtimeWaitIgnoresTimeScale) {
  World world;
  Host& host = GameObject::Create("host").AddComponent<Host>();
  Time::SetTimeScale(0);
  bool done = false;
  // A coroutine lambda's captures live in the lambda object and not in the coroutine frame. It is
  // therefore kept in a named variable; calling a temporary would leave the references dangling
  // after the first suspension.
  auto r = [&]() -> Routine {
    co_await WaitSecondsRealtime(0.25);
    done = true;
  };
  host.StartRoutine(r());
  // 0.25 s is 15 frames, and the sixteenth is slack.
  for (int i = 0; i < 16; ++i) world.RunFrame(kFrame);
  EXPECT_TRUE(done);
}

TEST(RoutineTest, RunsAtOnceToFirstWaitThenOncePerFrame) {
  World world;
  Host& host = GameObject::Create("host").AddComponent<Host>();
  std::vector<unsigned long long> frames;
  auto r = [&]() -> Routine {
    for (int i = 0; i < 3; ++i) {
      frames.push_back(Time::FrameCount());
      co_await NextFrame();
    }
  };
  world.RunFrame(kFrame);
  host.StartRoutine(r());
  // StartRoutine has already run the body up to its first co_await, so frame 1 is recorded before
  // another frame runs.
  EXPECT_EQ(frames.size(), 1u);
  world.RunFrame(kFrame);
  world.RunFrame(kFrame);
  EXPECT_EQ(frames, (std::vector<unsigned long long>{1, 2, 3}));
}

TEST(RoutineTest, EndsWhenHostIsDestroyedOrDeactivated) {
  World world;
  GameObject& o = GameObject::Create("host");
  Host& host = o.AddComponent<Host>();
  int ticks = 0;
  auto r = [&]() -> Routine {
    while (true) {
      ++ticks;
      co_await NextFrame();
    }
  };
  RoutineHandle h = host.StartRoutine(r());
  world.RunFrame(kFrame);
  EXPECT_TRUE(h.Running());
  GameObject::Destroy(&o);
  world.RunFrame(kFrame);
  // Sampled only after the frame that follows Destroy, so the test does not fix whether the
  // routine still gets a turn in that frame.
  int at = ticks;
  world.RunFrame(kFrame);
  EXPECT_EQ(ticks, at);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(world.RoutineCount(), 0u);

  GameObject& o2 = GameObject::Create("host2");
  Host& host2 = o2.AddComponent<Host>();
  ticks = 0;
  RoutineHandle h2 = host2.StartRoutine(r());
  o2.SetActive(false);
  world.RunFrame(kFrame);
  // The single tick comes from StartRoutine itself; deactivating the host ends the routine before
  // a frame can resume it.
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(h2.Running());
}

TEST(RoutineTest, AwaitsConditionsOperationsAndNestedRoutines) {
  World world;
  Host& host = GameObject::Create("host").AddComponent<Host>();
  bool gate = false;
  auto op = std::make_shared<AsyncFlag>();
  std::vector<std::string> steps;
  auto child = [&]() -> Routine {
    steps.push_back("child");
    co_await NextFrame();
    steps.push_back("child done");
  };
  auto r = [&]() -> Routine {
    co_await WaitUntil([&] { return gate; });
    steps.push_back("gate");
    co_await op;
    steps.push_back("op");
    co_await child();
    steps.push_back("after child");
  };
  host.StartRoutine(r());
  world.RunFrame(kFrame);
  EXPECT_TRUE(steps.empty());
  gate = true;
  world.RunFrame(kFrame);
  // Opening the gate carries the routine only as far as the operation, which has not been
  // completed yet.
  EXPECT_EQ(steps, (std::vector<std::string>{"gate"}));
  op->Finish();
  world.RunFrame(kFrame);
  world.RunFrame(kFrame);
  // The two frames cover the operation, the child with its own one-frame wait, and the return to
  // the parent. The order shows that the parent stays suspended until the child has ended.
  EXPECT_EQ(steps, (std::vector<std::string>{"gate", "op", "child", "child done", "after child"}));
}

TEST(RoutineTest, ExceptionInRoutineIsLoggedAndEndsOnlyThatRoutine) {
  Log::SetEchoToStderr(false);
  std::vector<std::string> errors;
  Log::SetListener([&](LogLevel l, std::string_view line) { if (l == LogLevel::Error) errors.emplace_back(line); });
  World world;
  Host& host = GameObject::Create("crashy").AddComponent<Host>();
  int other = 0;
  auto bad = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
  };
  auto good = [&]() -> Routine {
    for (;;) { ++other; co_await NextFrame(); }
  };
  host.StartRoutine(bad());
  host.StartRoutine(good());
  for (int i = 0; i < 3; ++i) world.RunFrame(kFrame);
  // One tick comes from StartRoutine and one from each of the three frames, so the other routine's
  // exception cost this one nothing.
  EXPECT_EQ(other, 4);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("crashy"), std::string::npos);
  EXPECT_NE(errors[0].find("routine failed"), std::string::npos);
  // The listener writes to the local errors through a reference, so it must be removed before that
  // vector goes out of scope.
  Log::SetListener(nullptr);
  Log::SetEchoToStderr(true);
}
