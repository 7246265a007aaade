// The game binary's platform services as a player's run leaves them: the analytics of a whole autoplayed
// song in the order the game logged them, and a log that a kill in the middle of a run cannot damage.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

class ServicesBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(KOVO_BINARY_DIR) / "test-data" / "services-binary" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // Starts the game; the caller waits for it.
  pid_t Start(std::vector<std::string> words) {
    words.insert(words.begin(), std::string(KOVO_BINARY_DIR) + "/app/kovo");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    return pid;
  }
  int Wait(pid_t pid) {
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(300)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::vector<std::string> QuickPlay(const std::string& data) {
    return {"--headless", "--data-dir", data, "--song", "Tutorial_Song", "--difficulty", "0", "--autoplay",
            "--report", (fs::path(data) / "report.json").string(), "--log-file", (fs::path(data) / "log.txt").string()};
  }
  // The analytics lines of a data folder; whole lines only (the test fails on any other).
  std::vector<nlohmann::json> Events(const fs::path& data) {
    std::vector<nlohmann::json> events;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto json = nlohmann::json::parse(line, nullptr, false);
      EXPECT_TRUE(json.is_object()) << line;
      if (json.is_object()) events.push_back(json);
    }
    return events;
  }
  // "name" or "name{params}" of the events from the song's start on.
  static std::vector<std::string> FromSongStart(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> out;
    bool started = false;
    for (const auto& e : events) {
      const std::string name = e["name"];
      started = started || name == "ClassicSongInit";
      if (!started) continue;
      out.push_back(e["params"].empty() ? name : name + e["params"].dump());
    }
    return out;
  }
  fs::path dir;
};

TEST_F(ServicesBinaryTest, AWholeAutoplayedSongLogsStartEndAndCoinsInOrder) {
  const fs::path data = dir / "data";
  ASSERT_EQ(Wait(Start(QuickPlay(data.string()))), 0);
  const auto report = nlohmann::json::parse(std::ifstream(data / "report.json"));
  ASSERT_EQ(report["endState"], "won");
  const int coins = report["coinsEarned"];
  const int score = report["score"];
  const auto first = Events(data);
  ASSERT_FALSE(first.empty());
  for (const auto& e : first) EXPECT_FALSE(e["time"].get<std::string>().empty());
  EXPECT_EQ(FromSongStart(first), (std::vector<std::string>{
                                      "ClassicSongInit",
                                      R"(LogContent{"id":"idClassicSong","name":"First Steps","type":"classic_song"})",
                                      R"(LogLevelStart{"level":0})",
                                      "LogTutorialEnd",
                                      R"(LogLevelEnded{"level":0})",
                                      R"(LogPostScore{"character":"player","level":1,"score":)" + std::to_string(score) + "}",
                                      R"(LogEarnCurrency{"currency":"coins","value":)" + std::to_string(coins) + ".0}",
                                  }));
  // A first run begins the tutorial when remote configuration has answered.
  EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](const auto& e) { return e["name"] == "LogTutorialBegin"; }));

  // The second song won counts as level 1 and ends no tutorial.
  ASSERT_EQ(Wait(Start(QuickPlay(data.string()))), 0);
  const auto both = Events(data);
  std::vector<nlohmann::json> second(both.begin() + static_cast<long>(first.size()), both.end());
  const auto names = FromSongStart(second);
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names[2], R"(LogLevelStart{"level":1})");
  EXPECT_EQ(names[3], R"(LogLevelEnded{"level":1})");
  EXPECT_TRUE(std::none_of(names.begin(), names.end(), [](const auto& n) { return n == "LogTutorialEnd"; }));
}

TEST_F(ServicesBinaryTest, AKillMidRunLeavesEveryLineWrittenWhole) {
  const fs::path data = dir / "data";
  const pid_t pid = Start(QuickPlay(data.string()));
  // Once the song has started (its start is logged), the run is killed without warning.
  const auto start = std::chrono::steady_clock::now();
  auto started = [&] {
    std::ifstream in(data / "analytics.jsonl");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    return text.find("\"LogLevelStart\"") != std::string::npos;
  };
  while (!started() && std::chrono::steady_clock::now() - start < std::chrono::seconds(120))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(started());
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const auto killed = Events(data);
  const auto names = FromSongStart(killed);
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[2], R"(LogLevelStart{"level":0})");

  // The next run goes on after the last whole line; every line is still whole.
  ASSERT_EQ(Wait(Start(QuickPlay(data.string()))), 0);
  const auto after = Events(data);
  EXPECT_GT(after.size(), killed.size());
  for (size_t i = 0; i < killed.size(); ++i) EXPECT_EQ(after[i], killed[i]);
}

}  // namespace
