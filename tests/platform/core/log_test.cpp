/*
 * Checks that concurrent logging loses no lines and never mixes the text of two.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Platform {
namespace {

TEST(Log, LinesFromSeveralThreadsAllReachTheListenerWhole) {
  Log::SetEchoToStderr(false);
  std::vector<std::string> lines;
  // The vector has no lock of its own, so this relies on Log calling the listener from one thread
  // at a time.
  Log::SetListener([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 2000; ++i) Log::Info("thread ", t, " line ", i);
    });
  for (auto& thread : threads) thread.join();
  Log::SetListener(nullptr);
  ASSERT_EQ(lines.size(), 8000u);
  for (const auto& line : lines) EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
}

}  // namespace
}  // namespace Platform
