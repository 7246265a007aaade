// The game binary run as a player or a tool runs it: quick play with a report, an input script and a
// screenshot; the song list printout; bad input ending the run with a clear error.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/game_binary.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using KovoTesting::BinaryRun;
BinaryRun Kovo(const std::string& arguments, const std::string& environment = "") {
  return KovoTesting::RunGameBinary(arguments, environment);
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
  // The eight songs written for the game always ship; the four imported ones when their package is installed.
  EXPECT_GE(songs, 8);
}

TEST_F(GameBinaryTest, BadInputEndsTheRunWithTheReason) {
  std::ofstream(Path("bad.txt")) << "1 press Escape\n2 fly away\n";
  std::ofstream(Path("nan.txt")) << "# times must be finite\n1 press Escape\nnan press Escape\n";
  std::ofstream(Path("inf.txt")) << "inf press Escape\n";
  const std::string quickPlay = "--headless --song Tutorial_Song --difficulty 0 --autoplay";
  struct Case {
    std::string arguments;
    std::string says;
  };
  const Case cases[] = {
      {"--headless --song No_Such_Song --difficulty 1", "No_Such_Song"},
      {"--headless --script " + Path("bad.txt"), "line 2"},
      {"--headless --song Tutorial_Song", "--difficulty"},  // the difficulty is needed
      {"--headless --song Tutorial_Song --difficulty 4", "--difficulty"},
      // A chart generated from an MP3 has no Legend: the run would play Hard and call it Legend.
      {"--headless --song " + Path("any.MP3") + " --difficulty 3", "--difficulty: an MP3 file is charted at 0 Easy"},
      {"--report " + Path("r.json"), "--headless"},          // a report needs a headless run
      {"--headless --screenshot " + Path("s.png"), "--at"},
      {"--list-songs --song Tutorial_Song --difficulty 0", "--song"},
      // An empty text names nothing: not the default folder, not the tutorial.
      {"--headless --frames 1 --data-dir ''", "--data-dir: must not be empty"},
      {"--headless --song '' --difficulty 0", "--song: must not be empty"},
      {"--headless --frames 1 --log-file ''", "--log-file: must not be empty"},
      // A value forgotten: the next option is not taken for it.
      {"--headless --frames 1 --log-file --scene GameScene", "--log-file: is missing its value (--scene is an option)"},
      {"--headless --song --difficulty 0", "--song: is missing its value"},
      // Numbers must be finite: a NaN length never ends the run, a NaN speed passes every range check.
      {"--headless --seconds nan", "--seconds: must be a finite number"},
      {"--headless --seconds inf", "--seconds"},
      {quickPlay + " --speed nan", "--speed: must be a finite number"},
      {quickPlay + " --speed -nan", "--speed: must be a finite number"},
      {"--headless --fps nan", "--fps"},
      {"--headless --frames inf", "--frames"},
      {"--headless --screenshot " + Path("s.png") + " --at nan", "--at: must be a finite number"},
      {"--headless --screenshot " + Path("s.png") + " --at inf", "--at"},
      {"--headless --script " + Path("nan.txt"), "line 3"},
      {"--headless --script " + Path("inf.txt"), "line 1"},
      // Only the languages the game ships.
      {"--headless --frames 1 --language ja", "--language"},
      {"--headless --frames 1 --language ''", "--language"},
      // A picture asked for and never taken.
      {quickPlay + " --screenshot " + Path("s.png") + " --at 1e9 --seconds 2", "was not taken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string dataDir = c.arguments.find("--data-dir") == std::string::npos ? " --data-dir " + Path("data") : "";
    const BinaryRun run = Kovo(c.arguments + dataDir);
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
  EXPECT_FALSE(fs::exists(Path("s.png")));
}

TEST_F(GameBinaryTest, TheGameSpeaksTheDesktopsLanguageUnlessTheLanguageFlagSaysOtherwise) {
  const std::string run = "--headless --frames 5 --song Tutorial_Song --difficulty 0 --data-dir " + Path("data");
  const std::string locale = "LANGUAGE= LC_ALL= LC_MESSAGES= ";
  struct Case {
    std::string arguments;
    std::string environment;
    const char* says;
  };
  const Case cases[] = {
      {run, locale + "LANG=es_ES.UTF-8", "Language: es ("},
      {run, locale + "LANG=ja_JP.UTF-8", "Language: en ("},
      {run, locale + "LANG=C LC_MESSAGES=de_DE.UTF-8", "Language: de ("},
      {run + " --language ru", locale + "LANG=es_ES.UTF-8", "Language: ru ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment + " " + c.arguments);
    const BinaryRun result = Kovo(c.arguments, c.environment);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
  }
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(GameBinaryTest, ASignalStopsAHeadlessRunAtTheEndOfAFrameWithItsSaveAndReport) {
  // Paused at one second, the run would go on for ever: only the signal can end it.
  std::ofstream(Path("pause.txt")) << "1 press Escape\n";
  for (const int signalNumber : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signalNumber);
    const std::string data = Path("data") + std::to_string(signalNumber);
    const std::string log = Path("log") + std::to_string(signalNumber);
    const std::string report = Path("report") + std::to_string(signalNumber);
    // The picture at half a second says the song is under way.
    const std::string shot = Path("shot") + std::to_string(signalNumber) + ".png";
    std::vector<std::string> words = {std::string(KOVO_BINARY_DIR) + "/app/kovo", "--headless", "--data-dir", data,
                                      "--song", "Tutorial_Song", "--difficulty", "0", "--autoplay", "--script",
                                      Path("pause.txt"), "--report", report, "--log-file", log, "--screenshot",
                                      shot, "--at", "0.5"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);

    // Once the song is under way, the signal.
    const auto start = std::chrono::steady_clock::now();
    while (!fs::exists(shot) && std::chrono::steady_clock::now() - start < std::chrono::seconds(120))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, signalNumber);

    int status = 0;
    pid_t ended = 0;
    const auto signalled = std::chrono::steady_clock::now();
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - signalled < std::chrono::seconds(30))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "the run went on after the signal\n" << ReadText(log);
    }
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of stopping\n" << ReadText(log);
    EXPECT_EQ(WEXITSTATUS(status), 128 + signalNumber);
    const auto json = nlohmann::json::parse(ReadText(report));
    EXPECT_EQ(json["endState"], "interrupted");
    EXPECT_EQ(json["song"], "Tutorial_Song");
    EXPECT_GT(json["gameFrames"].get<int>(), 0);
    EXPECT_TRUE(fs::exists(fs::path(data) / "prefs.json"));
    EXPECT_NE(ReadText(log).find("Stopped by signal"), std::string::npos);
  }
}

TEST_F(GameBinaryTest, TheFirstMenuTakesOverTheOlderEditionsFileOnceAndAnImmediateRestartPaysNoOfflineCoins) {
  const fs::path data = dir / "data";
  fs::create_directories(data / "legacy");
  const auto writeLegacy = [&](int coins) {
    std::ofstream(data / "legacy" / "kovo2.json")
        << R"({"NoData": false, "TotalScore": 4200, "Coins": )" << coins
        << R"(, "HighGraphics": false, "Skin": "GOLD", "arrValues": [{"code": "War_Of_Freedom", "scoreHard": 900, "starsHard": 2, "hitRateHard": 81.5}]})";
  };
  const auto saved = [&] {
    std::ifstream in(data / "prefs.json");
    return nlohmann::json::parse(in, nullptr, false);
  };
  const std::string menu = "--headless --data-dir " + data.string() + " --scene Menu --frames 30";
  writeLegacy(75);
  BinaryRun run = Kovo(menu);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json record = saved();
  ASSERT_TRUE(record.is_object()) << run.output;
  EXPECT_EQ(record["legacyValuesRecovered"], true);
  EXPECT_EQ(record["coins"], 75) << "a first start pays no offline earnings";
  EXPECT_EQ(record["score"], 4200);
  EXPECT_EQ(record["skynSelected"], 2);
  EXPECT_EQ(record["effectsEnabled"], false);
  bool song = false;
  for (const auto& info : record["songsInfo"])
    if (info["code"] == "War_Of_Freedom") {
      song = true;
      EXPECT_EQ(info["score"][2], 900);
      EXPECT_EQ(info["stars"][2], 2);
      EXPECT_EQ(info["score"][0], 0);
    }
  EXPECT_TRUE(song) << record.dump();

  // The older file changes (or stays): a later start takes nothing again, and minutes later pays nothing.
  writeLegacy(999);
  run = Kovo(menu);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  record = saved();
  EXPECT_EQ(record["coins"], 75);
  EXPECT_EQ(record["score"], 4200);
}

TEST_F(GameBinaryTest, ARealTimeHeadlessRunKeepsTheWallClocksPaceWithItsFixedFrames) {
  // Two seconds of the run's clock: at the wall clock's pace with the flag, as fast as it goes without; the
  // same frames either way.
  std::vector<std::string> frameCounts;
  for (const bool realTime : {true, false}) {
    SCOPED_TRACE(realTime ? "--real-time" : "as fast as it goes");
    const auto start = std::chrono::steady_clock::now();
    const BinaryRun run = Kovo("--headless" + std::string(realTime ? " --real-time" : "") + " --data-dir " + Path("data") +
                               " --scene Settings --seconds 2");
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const size_t ran = run.output.find("Ran ");
    ASSERT_NE(ran, std::string::npos) << run.output;
    frameCounts.push_back(run.output.substr(ran, run.output.find('\n', ran) - ran));
    if (realTime) {
      EXPECT_GE(took, 1.9);
    }
  }
  EXPECT_EQ(frameCounts[0], frameCounts[1]);
  const BinaryRun windowed = Kovo("--real-time --data-dir " + Path("data") + " --scene Settings --seconds 1");
  EXPECT_NE(windowed.exitCode, 0);
  EXPECT_NE(windowed.output.find("--real-time"), std::string::npos) << windowed.output;
}

}  // namespace
