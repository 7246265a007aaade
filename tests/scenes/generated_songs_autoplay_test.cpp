// Every song of the shipped set, on every difficulty, played by the autoplay driver on the real gameplay
// stage, by touch and with the keys only: a chart the game cannot play perfectly (notes too close to
// press, a hold the judge ends early, a chain that cannot be followed, from the keyboard too) shows up here
// as a miss.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/gameplay/autoplay_driver.h"
#include "songs_data/difficulty_notes.h"
#include "songs_data/note_info.h"
#include "platform/input/input_system.h"
#include "tests/engine/gameplay_fixture.h"

namespace Kovo::Testing {
namespace {

namespace fs = std::filesystem;

struct SongCase {
  std::string code;
  std::string song;
  float duration;
  int difficulty;
};

fs::path SongsDir() { return fs::path(KOVO_BINARY_DIR) / "content-build" / "songs"; }

std::vector<SongCase> ShippedSongs() {
  std::vector<SongCase> cases;
  std::ifstream in(SongsDir() / "catalogue.json");
  if (!in) return cases;
  nlohmann::json catalogue = nlohmann::json::parse(in, nullptr, false);
  if (!catalogue.is_object()) return cases;
  for (const auto& record : catalogue["arrTracks"])
    for (int difficulty = 0; difficulty < 4; ++difficulty)
      cases.push_back({record.value("code", ""), record.value("song", ""), record.value("duration", 0.0f), difficulty});
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<SongCase>& info) {
  static const char* kNames[] = {"Easy", "Medium", "Hard", "Legend"};
  return info.param.code + "_" + kNames[info.param.difficulty];
}

class GeneratedSongAutoplay : public GameplaySandbox, public ::testing::WithParamInterface<SongCase> {
 protected:
  void SetupSong() {
    const SongCase& c = GetParam();
    std::ifstream in(SongsDir() / "charts" / (c.song + ".json"));
    ASSERT_TRUE(in) << "no chart for " << c.code;
    std::stringstream chart;
    chart << in.rdbuf();
    ASSERT_GT(c.duration, 10.0f);
    SetupChart(chart.str(), c.duration);
    session->selectedDifficulty = c.difficulty;
  }
};

TEST_P(GeneratedSongAutoplay, WinsWithEveryNoteHit) {
  const SongCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(SetupSong());
  GameplayStageOptions options;
  options.autoplay = true;
  options.eventSystem = false;
  options.keyboard = false;
  Build(options);
  int misses = 0;
  Platform::Subscription s = stage.engine->OnNoteMiss.Subscribe([&] { ++misses; });
  StartPlaying();
  const int frames = static_cast<int>((c.duration + 5) * 60);
  ASSERT_TRUE(RunUntil([&] { return stage.engine->ActualState() == GameEngine::GameState::WON; }, frames));
  EXPECT_EQ(misses, 0);
  EXPECT_EQ(session->Hitrate, 100);
  EXPECT_EQ(session->songWinStars, 3);
  EXPECT_GT(stage.autoplay->Presses(), 0);
  RecordProperty("presses", stage.autoplay->Presses());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A desktop player with the keys only: lane keys pressed at the notes' times, held for holds, and the
// key of each chain note's lane pressed as it arrives, all through the real keyboard input.
TEST_P(GeneratedSongAutoplay, TheKeyOnlyPlayerWinsWithEveryNoteHit) {
  const SongCase& c = GetParam();
  std::shared_ptr<Platform::InputSystem> input = Platform::InputSystem::Install(*world, false);
  ASSERT_NO_FATAL_FAILURE(SetupSong());
  GameplayStageOptions options;
  options.autoplay = true;
  options.autoplayInput = AutoplayInput::Keys;
  options.eventSystem = false;
  Build(options);
  int misses = 0, hits = 0;
  Platform::SubscriptionBag bag;
  bag += stage.engine->OnNoteMiss.Subscribe([&] { ++misses; });
  bag += stage.engine->OnEffectRequested.Subscribe([&](const Engine::SongsData::NoteInfo&) { ++hits; });
  StartPlaying();
  const int frames = static_cast<int>((c.duration + 5) * 60);
  ASSERT_TRUE(RunUntil([&] { return stage.engine->ActualState() == GameEngine::GameState::WON; }, frames));
  int notes = 0;
  for (const auto& note : stage.engine->notesSpawner().Notes()->arrNotes)
    if (note->time < c.duration - 0.1f) ++notes;
  EXPECT_EQ(misses, 0);
  EXPECT_EQ(hits, notes);  // every note before the end, chain notes too, was touched
  EXPECT_EQ(session->Hitrate, 100);
  EXPECT_EQ(session->songWinStars, 3);
  EXPECT_GT(stage.autoplay->Presses(), 0);
  RecordProperty("score", session->songWinScore);
  RecordProperty("stars", session->songWinStars);
  RecordProperty("hit_rate", static_cast<int>(session->Hitrate));
  RecordProperty("notes_hit", hits);
  RecordProperty("notes", notes);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(ShippedSongs, GeneratedSongAutoplay, ::testing::ValuesIn(ShippedSongs()), CaseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GeneratedSongAutoplay);

}  // namespace
}  // namespace Kovo::Testing
