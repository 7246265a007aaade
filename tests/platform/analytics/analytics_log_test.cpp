// The analytics log: one JSON line per event in the order the events were logged, written off the
// caller's thread; whole lines only, even when the process is killed while it writes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/analytics.h"
#include "platform/analytics/analytics_log.h"
#include "platform/core/log.h"
#include "tests/common/fresh_test_dir.h"

namespace Platform {
namespace {

// getline also returns a last piece that has no newline, so a torn line is counted here like a
// whole one. A file that ends in a newline gives no extra empty line, and a missing file gives
// none at all.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The log is static and shared by the process, so each test opens it on a path in a fresh
// directory and TearDown closes it before the next test opens its own.
class AnalyticsLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = KovoTesting::FreshTestDir("analytics");
    path = (dir / "analytics.jsonl").string();
    Log::SetEchoToStderr(false);
  }
  void TearDown() override { AnalyticsLog::Close(); }
  std::filesystem::path dir;
  std::string path;
};

TEST_F(AnalyticsLogTest, EachEventIsOneLineWithTimeSourceNameAndParametersInOrder) {
  AnalyticsLog::Open(path);
  EXPECT_EQ(AnalyticsLog::Path(), path);
  const auto before = std::chrono::system_clock::now();
  // This event goes through the engine's own call, which supplies the source "engine" and an empty
  // parameter object. The others are written straight to the log with their source given.
  Analytics::CustomEvent("ClassicSongInit");
  AnalyticsLog::Write("sdk", "LogContent", {{"id", "idClassicSong"}, {"name", "Feelings"}, {"type", "classic_song"}});
  AnalyticsLog::Write("sdk", "LogEarnCurrency", {{"currency", "coins"}, {"value", 12.5}});
  // 0xFF and 0xFE cannot occur in UTF-8. Each is expected back as the replacement character, bytes
  // EF BF BD, so bad text from a caller costs two characters and not the event.
  AnalyticsLog::Write("sdk", "LogCustomEvent", {{"event", std::string("bad \xff\xfe bytes")}});
  // Write can return before its line is on disk, so the file is read only after Flush.
  AnalyticsLog::Flush();
  const auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 4u);
  std::vector<nlohmann::json> events;
  for (const auto& line : lines) {
    // With exceptions turned off, a line that does not parse gives a discarded value, which is not
    // an object, so the check below fails and prints the line.
    auto json = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(json.is_object()) << line;
    events.push_back(json);
  }
  EXPECT_EQ(events[0]["source"], "engine");
  EXPECT_EQ(events[0]["name"], "ClassicSongInit");
  EXPECT_EQ(events[0]["params"], nlohmann::json::object());
  EXPECT_EQ(events[1]["params"]["name"], "Feelings");
  EXPECT_EQ(events[2]["params"]["value"], 12.5);
  EXPECT_EQ(events[3]["params"]["event"], "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes");
  // UTC times of this run, to the millisecond, never going back.
  const std::string time = events[0]["time"];
  // The length is 10 for the date, 1 for the T, 8 for the time, 4 for the point and milliseconds,
  // and 1 for the Z.
  ASSERT_EQ(time.size(), 24u) << time;
  EXPECT_EQ(time.back(), 'Z');
  std::tm tm{};
  ASSERT_NE(strptime(time.c_str(), "%Y-%m-%dT%H:%M:%S", &tm), nullptr);
  // The parse stops after the seconds and timegm reads them as UTC, so the milliseconds are
  // dropped. The comparison below works in whole seconds and allows one second of slack.
  const auto stamped = std::chrono::system_clock::from_time_t(timegm(&tm));
  EXPECT_LE(std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count() - 1,
            std::chrono::duration_cast<std::chrono::seconds>(stamped.time_since_epoch()).count());
  // Times of equal width with the largest unit first sort as text in time order, so comparing the
  // strings is enough.
  for (size_t i = 1; i < events.size(); ++i) EXPECT_LE(events[i - 1]["time"], events[i]["time"]);
}

TEST_F(AnalyticsLogTest, EventsFromManyThreadsAllArriveEachAsAWholeLine) {
  AnalyticsLog::Open(path);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 500; ++i) AnalyticsLog::Write("sdk", "LogLevelStart", {{"thread", t}, {"level", i}});
    });
  for (auto& t : threads) t.join();
  // The threads are joined first, so all 2000 events have been handed over when Flush is called.
  AnalyticsLog::Flush();
  const auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 2000u);
  // Holds the level expected next from each thread. Lines of different threads may mix freely, but
  // a lost, doubled or swapped event within one thread breaks its count.
  std::vector<int> next(4, 0);
  for (const auto& line : lines) {
    auto json = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(json.is_object()) << line;
    const int t = json["params"]["thread"];
    // Each thread's events keep their order.
    EXPECT_EQ(json["params"]["level"], next[static_cast<size_t>(t)]++);
  }
}

TEST_F(AnalyticsLogTest, ReopeningAppendsAfterAnEarlierRunAndRemovesATornLineFirst) {
  {
    // The block closes the stream, so both pieces are on disk before the log opens the file.
    std::ofstream out(path, std::ios::binary);
    out << R"({"time":"2024-01-01T00:00:00.000Z","source":"sdk","name":"LogLevelStart","params":{"level":0}})" "\n"
        << R"({"time":"2024-01-01T00:00:01.000Z","source":"sd)";  // cut short by a kill
  }
  AnalyticsLog::Open(path);
  AnalyticsLog::Write("sdk", "LogLevelEnded", {{"level", 0}});
  AnalyticsLog::Close();
  const auto lines = Lines(path);
  // Two lines and not three: the piece without a newline was cut off at opening. Had it stayed,
  // the new event would have been joined to it and neither would parse.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "LogLevelStart");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["name"], "LogLevelEnded");

  // A file with no whole line at all starts again.
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << R"({"time":"2024)";
  }
  AnalyticsLog::Open(path);
  AnalyticsLog::Write("engine", "LevelLose");
  AnalyticsLog::Close();
  ASSERT_EQ(Lines(path).size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(Lines(path)[0])["name"], "LevelLose");
}

TEST_F(AnalyticsLogTest, AGrownFileIsMovedAsideWhenTheLogOpens) {
  {
    std::ofstream out(path, std::ios::binary);
    const std::string line(1023, 'x');
    // Each line is 1023 characters and a newline, so 1024 bytes. One line more than the limit
    // divided by 1024 puts the file just over the limit, whatever its value.
    for (long long i = 0; i <= AnalyticsLog::kRotateBytes / 1024; ++i) out << line << '\n';
  }
  AnalyticsLog::Open(path);
  AnalyticsLog::Write("engine", "LevelLose");
  AnalyticsLog::Flush();
  EXPECT_EQ(Lines(path).size(), 1u);
  // The old content sits whole under the ".1" name, while the log's own path starts again with the
  // one new event.
  EXPECT_GT(std::filesystem::file_size(path + ".1"), static_cast<std::uintmax_t>(AnalyticsLog::kRotateBytes));
}

TEST_F(AnalyticsLogTest, AFullDiskCountsTheLostEventsAndTheGameGoesOn) {
  std::vector<std::string> errors;
  // The listener keeps a reference to the local vector, so it is removed again below, before the
  // vector goes out of scope.
  Log::SetListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  // On Linux this device opens normally and fails writes with "no space left", so the failure
  // appears at writing and not at opening.
  AnalyticsLog::Open("/dev/full");
  AnalyticsLog::Write("engine", "RestartLevel");
  AnalyticsLog::Write("engine", "LevelLose");
  AnalyticsLog::Flush();
  AnalyticsLog::Close();
  Log::SetListener(nullptr);
  EXPECT_EQ(AnalyticsLog::FailedLines(), 2);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("couldn't be written"), std::string::npos);
}

TEST_F(AnalyticsLogTest, AKilledProcessLeavesEveryLineItWroteWhole) {
  // The fork comes before the log is opened. A child gets only the thread that called fork, so the
  // log must be opened in the child to have a working writer there.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child logs as fast as it can until it is killed.
    AnalyticsLog::Open(path);
    // The loop has no exit, so the child never falls through into the rest of the test. The long
    // text makes the file grow quickly.
    for (int i = 0;; ++i) AnalyticsLog::Write("sdk", "LogPostScore", {{"level", i}, {"character", std::string(200, 'p')}});
  }
  // Wait until a good share of lines is in, then kill it in the middle of its work.
  for (int waited = 0; waited < 5000; ++waited) {
    std::error_code ec;
    // The child may not have created the file yet. In that case file_size returns the largest
    // possible number, which also passes the size test, so the error code must be checked too.
    if (std::filesystem::file_size(path, ec) > 200000 && !ec) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // SIGKILL cannot be caught, so the child gets no chance to flush or close anything.
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  // Once waitpid returns, the child is gone and the file can no longer change while it is read.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  // Every whole line the child wrote is there, in order, with none missing between them; only the line
  // being written at the kill may be cut short.
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t whole = text.rfind('\n');
  ASSERT_NE(whole, std::string::npos);
  const auto lines = Lines(path);
  // Lines also returns a torn last piece, so it is left out of the count when the text does not
  // end in a newline.
  const size_t complete = text.back() == '\n' ? lines.size() : lines.size() - 1;
  ASSERT_GT(complete, 100u);
  for (size_t i = 0; i < complete; ++i) {
    auto json = nlohmann::json::parse(lines[i], nullptr, false);
    ASSERT_TRUE(json.is_object()) << "line " << i << ": " << lines[i];
    // The child numbered its events from 0, so line i must hold level i, and the first difference
    // shows where a line was lost.
    ASSERT_EQ(json["params"]["level"], static_cast<int>(i)) << "a line is missing before line " << i;
  }

  // The next run goes on after the last whole line.
  AnalyticsLog::Open(path);
  AnalyticsLog::Write("sdk", "LogLevelStart", {{"level", -1}});
  AnalyticsLog::Close();
  const auto after = Lines(path);
  // One more than the whole lines: a torn tail, if there was one, is gone and the new event stands
  // on its own line.
  ASSERT_EQ(after.size(), complete + 1);
  for (const auto& line : after) ASSERT_TRUE(nlohmann::json::parse(line, nullptr, false).is_object()) << line;
  EXPECT_EQ(nlohmann::json::parse(after.back())["params"]["level"], -1);
}

}  // namespace
}  // namespace Platform
