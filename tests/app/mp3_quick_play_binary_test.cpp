// Quick play of an MP3 file through the game binary, as a player runs it: the file is added to the local
// songs once, its chart generated (and read back from the cache on the next run) and played to a win; the
// chart played, generated or from the catalogue, written with --chart-out and read back by the chart loader;
// paths that are no MP3 file, and chart paths that cannot be written, ending the run with their reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/file_util.h"
#include "songs_data/chart_loader.h"
#include "tests/app/game_binary.h"
#include "tests/common/mp3_encoder.h"

namespace {

namespace fs = std::filesystem;
using Kovo::Engine::SongsData::ChartLoader;
using Kovo::Engine::SongsData::TrackInfo;

using KovoTesting::BinaryRun;

// The game binary with our own arguments; paths in single quotes (they are ours and hold no quote).
BinaryRun Game(const std::string& arguments) { return KovoTesting::RunGameBinary(arguments); }

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A difficulty's notes as comparable values, whatever order the text held them in.
using NoteKey = std::tuple<int, float, std::string, float, int, int, int>;
std::vector<NoteKey> NotesOf(const TrackInfo& track, const std::string& difficulty) {
  std::vector<NoteKey> keys;
  if (const auto* notes = track.FindDifficulty(difficulty))
    for (const auto& note : notes->arrNotes)
      keys.emplace_back(note->stringPos, note->time, note->type, note->duration,
                        static_cast<int>(note->NoteAttribute()), note->id, note->noteIdTo);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The saved local songs whose path is `path`.
int SavedEntries(const fs::path& dataDir, const std::string& path) {
  const nlohmann::json record = ReadJson(dataDir / "prefs.json");
  int count = 0;
  // The player record is one of the preferences, itself a JSON text or object, depending on the build.
  std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& j) {
    if (j.is_string()) {
      const auto inner = nlohmann::json::parse(j.get<std::string>(), nullptr, false);
      if (!inner.is_discarded() && inner.is_structured()) visit(inner);
    } else if (j.is_object()) {
      for (const auto& [key, value] : j.items()) {
        if (key == "lstLocalSongs" && value.is_array()) {
          for (const auto& song : value)
            if (song.is_object() && song.value("path", "") == path) ++count;
        } else {
          visit(value);
        }
      }
    } else if (j.is_array()) {
      for (const auto& value : j) visit(value);
    }
  };
  visit(record);
  return count;
}

class Mp3QuickPlayBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(KOVO_BINARY_DIR) / "test-data" / "mp3_quick_play" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // The first `seconds` of a shipped synthesised song as a tagged MP3 at `file`.
  static void MakeMp3(const fs::path& file, double seconds) {
    const auto song = Platform::AudioClip::LoadFromFile(std::string(KOVO_BINARY_DIR) + "/content-build/songs/audio/sunset_drive.ogg");
    ASSERT_NE(song, nullptr);
    const int channels = song->channels();
    const size_t length = std::min<size_t>(song->Data().size(), static_cast<size_t>(seconds * song->frequency() * channels));
    const std::vector<float> excerpt(song->Data().begin(), song->Data().begin() + static_cast<std::ptrdiff_t>(length));
    ASSERT_TRUE(Platform::WriteFileAtomic(
        file.string(), KovoTesting::EncodeMp3(excerpt, channels, song->frequency(), {"Sunset Drive", "Kovo", "Synthwave"}),
        false));
  }
  fs::path dir;
};

TEST_F(Mp3QuickPlayBinaryTest, AnMp3FilePlaysToAWinUnderItsLocalCodeOnceInTheListAndItsChartIsWritten) {
  fs::create_directories(dir / "music");
  const fs::path mp3 = dir / "music" / "Sunset Drive.mp3";
  MakeMp3(mp3, 30);
  std::string code = mp3.string();
  std::replace(code.begin(), code.end(), ' ', '_');
  // The second run names the same file another way: it is the same song, its chart from the cache.
  const std::string spellings[] = {Quoted(mp3), Quoted(dir / "music" / "." / "Sunset Drive.mp3")};
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    const fs::path report = dir / ("report" + std::to_string(run) + ".json");
    const fs::path chart = dir / ("chart" + std::to_string(run) + ".json");
    const BinaryRun game = Game("--headless --data-dir " + Quoted(dir / "data") + " --song " + spellings[run] +
                              " --difficulty 1 --autoplay --report " + Quoted(report) + " --chart-out " + Quoted(chart));
    ASSERT_EQ(game.exitCode, 0) << game.output;
    const nlohmann::json j = ReadJson(report);
    ASSERT_TRUE(j.is_object()) << game.output;
    EXPECT_EQ(j["endState"], "won") << game.output;
    EXPECT_EQ(j["song"], code);
    EXPECT_EQ(j["difficulty"], 1);
    EXPECT_EQ(j["localSong"], true);
    ASSERT_TRUE(j["analysisSeconds"].is_number()) << j.dump();
    EXPECT_GE(j["analysisSeconds"].get<double>(), 0);
    // Thirty seconds of audio take far less than their length to chart.
    EXPECT_LT(j["analysisSeconds"].get<double>(), 30);
    EXPECT_EQ(j["chartFromCache"], run == 1);
    EXPECT_GT(j["comboStats"]["perfect"].get<int>(), 10);
    EXPECT_EQ(SavedEntries(dir / "data", mp3.string()), 1);

    // The generated chart reads back through the chart loader: notes on the three strings within the song.
    const auto track = ChartLoader::Load(ReadText(chart));
    ASSERT_NE(track, nullptr);
    const auto notes = NotesOf(*track, "Medium");
    ASSERT_GT(notes.size(), 10u);
    for (const NoteKey& note : notes) {
      EXPECT_GE(std::get<0>(note), 0);
      EXPECT_LE(std::get<0>(note), 2);
      EXPECT_GE(std::get<1>(note), 0.0f);
      EXPECT_LE(std::get<1>(note), 31.0f);
    }
  }
  // Both runs played the same chart.
  EXPECT_EQ(NotesOf(*ChartLoader::Load(ReadText(dir / "chart0.json")), "Medium"),
            NotesOf(*ChartLoader::Load(ReadText(dir / "chart1.json")), "Medium"));
}

TEST_F(Mp3QuickPlayBinaryTest, TheChartOutOfACatalogueSongHoldsTheShippedNotesOfTheDifficultyPlayed) {
  const auto shipped =
      ChartLoader::Load(ReadText(fs::path(KOVO_BINARY_DIR) / "content-build" / "songs" / "charts" / "tutorial_song.json"));
  ASSERT_NE(shipped, nullptr);
  const struct {
    int difficulty;
    const char* name;
  } cases[] = {{0, "Easy"}, {3, "Legend"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path chart = dir / (std::string(c.name) + ".json");
    // A few seconds of play are enough: the chart is the song's whole chart.
    const BinaryRun game = Game("--headless --data-dir " + Quoted(dir / "data") + " --song Tutorial_Song --difficulty " +
                              std::to_string(c.difficulty) + " --seconds 2 --chart-out " + Quoted(chart));
    ASSERT_EQ(game.exitCode, 0) << game.output;
    const auto written = ChartLoader::Load(ReadText(chart));
    ASSERT_NE(written, nullptr);
    const auto expected = NotesOf(*shipped, c.name);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(NotesOf(*written, c.name), expected);
    // The difficulty played alone.
    for (const char* other : {"Easy", "Medium", "Hard", "Legend"})
      if (std::string(other) != c.name) {
        EXPECT_TRUE(NotesOf(*written, other).empty()) << other;
      }
  }
}

TEST_F(Mp3QuickPlayBinaryTest, APathThatIsNoMp3OrAChartPathThatCannotBeWrittenEndsTheRunWithItsReason) {
  std::ofstream(dir / "notes.mp3") << "these are not MP3 frames\n";
  fs::create_directories(dir / "folder.mp3");
  fs::create_directories(dir / "charts");
  const struct {
    std::string arguments;
    int exitCode;
    const char* says;
  } cases[] = {
      {"--song " + Quoted(dir / "missing.mp3"), 1, "there is no file"},
      {"--song " + Quoted(dir / "folder.mp3"), 1, "there is no file"},
      {"--song " + Quoted(dir / "notes.mp3"), 1, "is not a readable MP3 file"},
      {"--song Tutorial_Song --chart-out " + Quoted(dir / "no-such-folder" / "c.json"), 2, "does not exist"},
      {"--song Tutorial_Song --chart-out " + Quoted(dir / "charts"), 2, "is a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const BinaryRun game = Game("--headless --data-dir " + Quoted(dir / "data") + " --difficulty 0 --seconds 5 " + c.arguments);
    EXPECT_EQ(game.exitCode, c.exitCode) << game.output;
    EXPECT_NE(game.output.find(c.says), std::string::npos) << game.output;
  }
  // Nothing that failed was added to the local songs.
  for (const char* name : {"missing.mp3", "folder.mp3", "notes.mp3"}) EXPECT_EQ(SavedEntries(dir / "data", (dir / name).string()), 0);
  // The check of a chart path leaves nothing behind.
  EXPECT_TRUE(fs::is_empty(dir / "charts"));
}

}  // namespace
