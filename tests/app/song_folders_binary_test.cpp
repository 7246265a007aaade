// The player's song folders through the game binary, as a player meets them: folders dropped into the songs
// folder of a fresh data directory import at the first start, each good one plays to a win through the real
// game scene with autoplay, a later start imports nothing, and a changed file imports its folder alone.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "tests/app/game_binary.h"
#include "tests/songs/song_folder_fixtures.h"
#include "tests/tools/song_fixtures.h"

namespace {

namespace fs = std::filesystem;
using Kovo::Testing::kBrokenSongFolders;
using Kovo::Testing::kGoodSongFolders;

KovoTesting::BinaryRun Game(const std::string& arguments) { return KovoTesting::RunGameBinary(arguments); }

// The counts of the log's summary line of the folders' import: folders, imported, from the cache, broken.
struct Summary {
  int folders = -1, imported = -1, cached = -1, broken = -1;
};
Summary SummaryOf(const std::string& output) {
  static const std::regex line(R"(Song folders: (\d+) in .*, (\d+) imported, (\d+) from the cache, (\d+) broken)");
  std::smatch m;
  Summary s;
  if (std::regex_search(output, m, line))
    s = {std::stoi(m[1].str()), std::stoi(m[2].str()), std::stoi(m[3].str()), std::stoi(m[4].str())};
  return s;
}

class SongFoldersBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(KOVO_BINARY_DIR) / "test-data" / "song_folders_binary" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // Plays a song to its end with autoplay and returns the run's report (null when there is none).
  nlohmann::json Play(const std::string& code, const std::string& extra, KovoTesting::BinaryRun& run) {
    const fs::path report = dir / (code + ".json");
    fs::remove(report);
    run = Game("--headless --data-dir " + (dir / "data").string() + " " + extra + " --song " + code +
               " --difficulty 0 --autoplay --report " + report.string());
    std::ifstream in(report);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  }
  fs::path dir;
};

TEST_F(SongFoldersBinaryTest, DroppedFoldersPlayToAWinAndImportOnlyWhenTheyChange) {
  Kovo::Testing::MakePlayerSongFolders(dir / "data" / "songs");
  for (size_t i = 0; i < std::size(kGoodSongFolders); ++i) {
    KovoTesting::BinaryRun run;
    const nlohmann::json report = Play(kGoodSongFolders[i].code, "", run);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(report.value("endState", ""), "won") << run.output;
    EXPECT_EQ(report.value("song", ""), kGoodSongFolders[i].code);
    EXPECT_EQ(report["comboStats"].value("miss", -1), 0);
    EXPECT_EQ(report.value("stars", 0), 3);
    // The first start imports all five; the second finds them all in the cache.
    const Summary summary = SummaryOf(run.output);
    EXPECT_EQ(summary.folders, 5) << run.output;
    EXPECT_EQ(summary.imported, i == 0 ? 5 : 0) << run.output;
    EXPECT_EQ(summary.cached, i == 0 ? 0 : 5);
    EXPECT_EQ(summary.broken, 3);
    // The import tells why each broken folder cannot play, and the song is played all the same.
    if (i != 0) continue;
    for (const auto& broken : kBrokenSongFolders) {
      EXPECT_NE(run.output.find(std::string("Song folders: ") + broken.folder + ": " + broken.reason), std::string::npos)
          << run.output;
    }
  }

  Kovo::Tools::Testing::WriteText(dir / "data" / "songs" / kGoodSongFolders[0].folder / "song.ini",
                                  "[song]\nname = Test Tune\nartist = Someone Else\ngenre = Funk\n");
  KovoTesting::BinaryRun run;
  EXPECT_EQ(Play(kGoodSongFolders[0].code, "", run).value("endState", ""), "won") << run.output;
  const Summary summary = SummaryOf(run.output);
  EXPECT_EQ(summary.imported, 1) << run.output;
  EXPECT_EQ(summary.cached, 4);
}

TEST_F(SongFoldersBinaryTest, TheSongsFolderCanBeNamedOnTheCommandLine) {
  Kovo::Testing::MakePlayerSongFolders(dir / "elsewhere");
  KovoTesting::BinaryRun run;
  const nlohmann::json report = Play(kGoodSongFolders[1].code, "--songs-dir " + (dir / "elsewhere").string(), run);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(report.value("endState", ""), "won");
  EXPECT_TRUE(fs::is_directory(dir / "data"));
  EXPECT_FALSE(fs::exists(dir / "data" / "songs"));  // the default folder is not made when another is named
}

TEST_F(SongFoldersBinaryTest, TheSongListNamesTheFoldersSongsAfterTheCatalogueAndTheBrokenOnesWithTheirReasons) {
  Kovo::Testing::MakePlayerSongFolders(dir / "data" / "songs");
  const KovoTesting::BinaryRun run = Game("--list-songs --data-dir " + (dir / "data").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::map<std::string, nlohmann::json> byFolder;
  bool catalogueFirst = true, seenFolder = false;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '{') continue;  // log lines
    const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(entry.is_object()) << line;
    if (!entry.contains("folder")) {
      catalogueFirst = catalogueFirst && !seenFolder;
      continue;
    }
    seenFolder = true;
    byFolder[entry["folder"].get<std::string>()] = entry;
  }
  EXPECT_TRUE(catalogueFirst);
  ASSERT_EQ(byFolder.size(), 5u) << run.output;
  for (const auto& good : kGoodSongFolders) {
    const nlohmann::json& entry = byFolder[good.folder];
    EXPECT_EQ(entry.value("code", ""), good.code);
    EXPECT_EQ(entry.value("name", ""), good.title);
    EXPECT_GT(entry["notes"].value("Easy", 0), 0) << entry.dump();
  }
  for (const auto& broken : kBrokenSongFolders) EXPECT_EQ(byFolder[broken.folder].value("folderError", ""), broken.reason);
  // The list filled the cache: the game's next start imports nothing.
  KovoTesting::BinaryRun next;
  ASSERT_EQ(Play(kGoodSongFolders[0].code, "", next).value("endState", ""), "won") << next.output;
  EXPECT_EQ(SummaryOf(next.output).imported, 0) << next.output;
}

}  // namespace
