// The game binary run as a player or a tool runs it: quick play with a report, an input script and a
// screenshot; the song list printout; bad input ending the run with a clear error.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct BinaryRun {
  int exitCode = -1;
  std::string output;
};

// Runs the game binary with arguments (no shell words from outside: every argument is ours), output and
// errors together.
BinaryRun Kovo(const std::string& arguments) {
  const std::string command = std::string(KOVO_BINARY_DIR) + "/app/kovo " + arguments + " 2>&1";
  BinaryRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class GameBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(KOVO_BINARY_DIR) / "test-data" / "binary" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  std::string Path(const char* name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(GameBinaryTest, AHeadlessQuickPlayFollowsItsScriptSavesItsScreenshotAndReportsTheWin) {
  // Paused with the back key for two seconds: play resumes after a fresh three-second countdown.
  std::ofstream(Path("input.txt")) << "20 press Escape\n22 press Escape\n";
  const BinaryRun run = Kovo("--headless --data-dir " + Path("data") + " --song Tutorial_Song --difficulty 0 --autoplay"
                       " --script " + Path("input.txt") + " --screenshot " + Path("shot.png") + " --at 21" +
                       " --report " + Path("report.json"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(Path("report.json"));
  ASSERT_TRUE(in) << run.output;
  const auto report = nlohmann::json::parse(in);
  EXPECT_EQ(report["endState"], "won");
  EXPECT_EQ(report["song"], "Tutorial_Song");
  EXPECT_EQ(report["stars"], 3);
  EXPECT_EQ(report["comboStats"]["miss"], 0);
  EXPECT_EQ(report["coinsAfter"], report["coinsEarned"]);
  // Half a second and the first countdown, the song up to a tenth of a second before its end (74 s), and
  // the two seconds of pause with the countdown after it.
  EXPECT_NEAR(report["gameFrames"].get<int>(), (0.5 + 3 + 73.9 + 2 + 3) * 60, 3);
  std::ifstream shot(Path("shot.png"), std::ios::binary);
  char magic[4] = {};
  shot.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(GameBinaryTest, TheKeyOnlyAutoplayPlaysEveryNoteChainsIncludedAndOtherModesAreRefused) {
  // The tutorial song's Hard chart has ten chain notes after the first; keys reach them only as slides.
  std::ofstream(Path("input.txt")) << "20 press Escape\n22 press Escape\n";
  const BinaryRun run = Kovo("--headless --data-dir " + Path("data") + " --song Tutorial_Song --difficulty 2 --autoplay keys"
                       " --script " + Path("input.txt") + " --report " + Path("report.json"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(Path("report.json"));
  ASSERT_TRUE(in) << run.output;
  const auto report = nlohmann::json::parse(in);
  EXPECT_EQ(report["endState"], "won");
  EXPECT_EQ(report["stars"], 3);
  EXPECT_EQ(report["hitRate"], 100);
  EXPECT_EQ(report["comboStats"]["miss"], 0);
  EXPECT_EQ(report["maxCombo"], 54);

  const BinaryRun bad = Kovo("--headless --data-dir " + Path("data") + " --song Tutorial_Song --difficulty 2 --autoplay sideways");
  EXPECT_NE(bad.exitCode, 0);
  EXPECT_NE(bad.output.find("sideways"), std::string::npos) << bad.output;
}

TEST_F(GameBinaryTest, TheSongListIsOneJsonObjectPerLine) {
  const BinaryRun run = Kovo("--list-songs --data-dir " + Path("data"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::istringstream lines(run.output);
  int songs = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.front() != '{') continue;
    const auto record = nlohmann::json::parse(line);
    EXPECT_TRUE(record.contains("code"));
    EXPECT_TRUE(record.contains("notes") || record.contains("chartError"));
    ++songs;
  }
  EXPECT_GE(songs, 5);
}

TEST_F(GameBinaryTest, BadInputEndsTheRunWithTheReason) {
  std::ofstream(Path("bad.txt")) << "1 press Escape\n2 fly away\n";
  struct Case {
    std::string arguments;
    std::string says;
  };
  const Case cases[] = {
      {"--headless --song No_Such_Song --difficulty 1", "No_Such_Song"},
      {"--headless --script " + Path("bad.txt"), "line 2"},
      {"--headless --song Tutorial_Song", "--difficulty"},  // the difficulty is needed
      {"--headless --song Tutorial_Song --difficulty 4", "--difficulty"},
      {"--report " + Path("r.json"), "--headless"},          // a report needs a headless run
      {"--headless --screenshot " + Path("s.png"), "--at"},
      {"--list-songs --song Tutorial_Song --difficulty 0", "--song"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const BinaryRun run = Kovo(c.arguments + " --data-dir " + Path("data"));
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

}  // namespace
