// Work handed to the main loop from the Java side's threads, and the engine's messages to named scene
// objects: both arrive on the main thread in a later frame, in sending order.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/android/engine_messages.h"
#include "platform/android/main_loop_queue.h"
#include "platform/android/task_thread.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Platform {
namespace {

// Posts work and named messages from other threads, then steps a World frame by frame on the
// test's own thread to see in which frame each one arrives. The queue is static and shared by the
// tests, so the fixture empties it before and after each one, and installs it once the world
// member exists. The log listener gathers lines of Warning level and above, which is how failed
// tasks and undeliverable messages show up.
class MainLoopQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainLoopQueue::Clear();
    MainLoopQueue::EnsureInstalled();
    Log::SetEchoToStderr(false);
    Log::SetListener([this](LogLevel level, std::string_view line) {
      if (level >= LogLevel::Warning) warnings.emplace_back(line);
    });
  }
  void TearDown() override {
    // The listener captures this and writes to warnings, so it has to go before the fixture is
    // destroyed.
    Log::SetListener(nullptr);
    MainLoopQueue::Clear();
  }

  World world;
  std::vector<std::string> warnings;  // every warning logged here is logged on the main thread
};

TEST_F(MainLoopQueueTest, TasksFromAnotherThreadRunOnTheMainThreadInTheNextFrame) {
  const auto mainThread = std::this_thread::get_id();
  std::vector<int> ran;
  std::vector<bool> onMain;
  {
    TaskThread other("test-poster");
    for (int i = 0; i < 20; ++i)
      other.Post([&, i] {
        MainLoopQueue::Post([&, i] {
          ran.push_back(i);
          onMain.push_back(std::this_thread::get_id() == mainThread);
        });
      });
    // Once the poster is idle, all twenty inner tasks are in the queue, so the pending count below
    // is exactly 20 and not some number in between.
    other.WaitIdle();
  }
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(MainLoopQueue::PendingCount(), 20u);
  world.RunFrame(1.0 / 60);
  ASSERT_EQ(ran.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);
  for (bool b : onMain) EXPECT_TRUE(b);
  EXPECT_EQ(MainLoopQueue::PendingCount(), 0u);
}

TEST_F(MainLoopQueueTest, ATaskPostedByATaskWaitsForTheNextFrame) {
  int frames = 0, inner = 0;
  // The inner task joins the queue while the queue is being run, so inner is still 0 after the
  // first frame and becomes 1 in the second.
  MainLoopQueue::Post([&] {
    frames = 1;
    MainLoopQueue::Post([&] { ++inner; });
  });
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(inner, 0);
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(inner, 1);
}

TEST_F(MainLoopQueueTest, AFailingTaskIsLoggedAndTheOthersRun) {
  int after = 0;
  MainLoopQueue::Post([] { throw std::runtime_error("task broke"); });
  MainLoopQueue::Post([&] { ++after; });
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(after, 1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("task broke"), std::string::npos);
}

TEST_F(MainLoopQueueTest, ANewWorldRunsTheQueueOnceInstalledAgain) {
  int runs = 0;
  {
    World second;
    // SetUp installed the queue while only the fixture's world existed, so the second world needs
    // its own call before its frame will run the task.
    MainLoopQueue::EnsureInstalled();
    MainLoopQueue::Post([&] { ++runs; });
    second.RunFrame(1.0 / 60);
    EXPECT_EQ(runs, 1);
  }
}

TEST_F(MainLoopQueueTest, EngineMessagesReachTheObjectListeningUnderTheirName) {
  std::vector<std::string> heard;
  Subscription bridge = EngineMessages::Listen("NativeBridge", [&](std::string_view method, const std::string& text) {
    heard.push_back(std::string(method) + "(" + text + ")");
  });
  EXPECT_TRUE(EngineMessages::HasListener("NativeBridge"));
  EXPECT_FALSE(EngineMessages::HasListener("Other"));
  {
    TaskThread ui("test-ui");
    ui.Post([] {
      EngineMessages::Send("NativeBridge", "PermissionResult", "true");
      EngineMessages::Send("Other", "FileResult", "/tmp/a.mp3");
      EngineMessages::Send("NativeBridge", "FileResult", "/music/b;c.mp3");
    });
    ui.WaitIdle();
  }
  EXPECT_TRUE(heard.empty());  // delivered on the main loop, not on the sender's thread
  world.RunFrame(1.0 / 60);
  // The text arrives whole, semicolon included, and the unheard message sent between these two
  // does not hold up the second.
  EXPECT_EQ(heard, (std::vector<std::string>{"PermissionResult(true)", "FileResult(/music/b;c.mp3)"}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Other"), std::string::npos);

  // Once the receiver is gone its messages are dropped the same way.
  bridge.Reset();
  EXPECT_FALSE(EngineMessages::HasListener("NativeBridge"));
  // Sent from the main thread this time. The frame adds a second warning and leaves heard at its
  // two entries.
  EngineMessages::Send("NativeBridge", "PermissionResult", "false");
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(warnings.size(), 2u);
}

}  // namespace
}  // namespace Platform
