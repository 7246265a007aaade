// The desktop's stand-in for a thread of the Java side: tasks run one at a time, in posting order, off
// the caller's thread; a failing task is logged and the thread goes on.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/android/task_thread.h"
#include "platform/core/log.h"

namespace Platform {
namespace {

// Exercises a TaskThread through posting, waiting, failing tasks and destruction. The tasks write
// to locals of the test by reference, and the test reads them only after WaitIdle has returned or
// the thread object has left its scope, so order, threads and ran need no lock of their own.
TEST(TaskThreadTest, RunsTasksInPostingOrderOffTheCallersThread) {
  std::vector<int> order;  // written by the task thread only, read after WaitIdle
  std::vector<std::thread::id> threads;
  // Declared after the two vectors, so it is destroyed before them and no task can outlive what it
  // writes to.
  TaskThread thread("test-order");
  for (int i = 0; i < 100; ++i)
    thread.Post([&, i] {
      order.push_back(i);
      threads.push_back(std::this_thread::get_id());
    });
  thread.WaitIdle();
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
  for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id());
  EXPECT_EQ(thread.Name(), "test-order");
}

TEST(TaskThreadTest, WaitIdleWaitsForTasksThatTasksPost) {
  TaskThread thread("test-chain");
  std::atomic<int> depth{0};
  std::function<void()> step = [&] {
    // Runs 1 to 49 each post one more and run 50 posts none, which makes 50 in all. Each successor
    // is queued while its predecessor is still running, so WaitIdle must not return between two
    // links.
    if (++depth < 50) thread.Post(step);
  };
  thread.Post(step);
  thread.WaitIdle();
  EXPECT_EQ(depth.load(), 50);
}

TEST(TaskThreadTest, AFailingTaskIsLoggedAndTheNextOneRuns) {
  std::mutex mutex;
  std::vector<std::string> errors;
  Log::SetEchoToStderr(false);
  Log::SetListener([&](LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex);
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  bool ran = false;
  {
    TaskThread thread("test-fail");
    thread.Post([] { throw std::runtime_error("broken task"); });
    // An int is not a std::exception, so a handler for that type alone would miss it, and an
    // exception that leaves a thread's function ends the process.
    thread.Post([] { throw 42; });
    thread.Post([&] { ran = true; });
    thread.WaitIdle();
    EXPECT_TRUE(thread.IsCurrent() == false);
  }
  Log::SetListener(nullptr);
  EXPECT_TRUE(ran);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("test-fail"), std::string::npos);
  EXPECT_NE(errors[0].find("broken task"), std::string::npos);
}

TEST(TaskThreadTest, EndingTheThreadRunsWhatIsQueuedFirst) {
  std::atomic<int> runs{0};
  {
    TaskThread thread("test-end");
    // The sleep keeps the thread busy, so the ten counting tasks are normally still queued when
    // the scope ends and the destructor has to see them through.
    thread.Post([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    for (int i = 0; i < 10; ++i) thread.Post([&] { ++runs; });
  }
  EXPECT_EQ(runs.load(), 10);
}

TEST(TaskThreadTest, KnowsWhenItIsTheCurrentThread) {
  TaskThread thread("test-current");
  std::atomic<bool> inside{false};
  thread.Post([&] { inside = thread.IsCurrent(); });
  thread.WaitIdle();
  EXPECT_TRUE(inside.load());
  EXPECT_FALSE(thread.IsCurrent());
}

}  // namespace
}  // namespace Platform
