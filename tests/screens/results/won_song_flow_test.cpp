// A song played to its end by the autoplay driver on the game's own stage, then the won-song screen that
// the game turns to: what the engine reported is what the screen shows and stores.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/gameplay/autoplay_driver.h"
#include "platform/content/content_system.h"
#include "platform/core/file_util.h"
#include "platform/core/scene_manager.h"
#include "scene_flow/custom_scene_manager.h"
#include "scenes/level_won.h"
#include "screens/results/coin_animation_holder_kovo2.h"
#include "screens/results/level_won_ui_controller_kovo2.h"
#include "screens/results/run_events.h"
#include "screens/results/score_animator_kovo2.h"
#include "tests/engine/gameplay_fixture.h"

namespace Kovo::Testing {
namespace {

class WonSongFlowTest : public GameplaySandbox {
 protected:
  // Registering only stores the builders. The stage and levelWon are filled when their scenes
  // load, so a test may not use them before that.
  void SetUp() override {
    GameplaySandbox::SetUp();
    Platform::Application::SetContentPath((std::filesystem::path(KOVO_BINARY_DIR) / "content").string());
    Platform::ContentSystem::Instance().Configure(Platform::ContentSystem::DefaultSettings());
    Platform::SceneManager::Register("GameScene", [this](Platform::Scene&) {
      GameplayStageOptions options;
      // Autoplay is the one source of input: the stage is built without an event system or
      // keyboard.
      options.autoplay = true;
      options.eventSystem = false;
      options.keyboard = false;
      stage = BuildGameplayStage(options);
    });
    Platform::SceneManager::Register(LevelWonScene::kName,
                                     [this](Platform::Scene&) { levelWon = BuildLevelWonScene(); });
  }
  std::string ActiveScene() const { return world->ActiveScene() ? world->ActiveScene()->Name() : ""; }

  LevelWonScene levelWon;
};

TEST_F(WonSongFlowTest, AnAutoplayedSongEndsOnTheResultsScreenWhichStoresWhatTheEngineReported) {
  // Taps across the three strings, and a hold.
  std::vector<ChartNote> song;
  // Notes 1 to 24 go round strings 0, 1 and 2, a quarter second apart, from 1.0 to 6.75 seconds.
  for (int i = 0; i < 24; ++i) song.push_back({i + 1, i % 3, 1.0f + 0.25f * static_cast<float>(i)});
  // The hold is note 25, on the middle string at 8 seconds, which makes the 25 hits expected
  // below.
  song.push_back({25, 1, 8.0f, "Large", 1.0f});
  // One coin for each full 500 points, so a score of 2,750 would give 5 coins.
  tuning.ScoreToEarnOneCoin = 500;
  // The last argument is the player's starting coins, to which the win is added in the saved file.
  Setup(song, 11, true, 30);
  session->selectedTrack = *database->GetSongListTrackJson("TEST");

  // Must exist before the song ends, because the win handler calls its Instance() without a null
  // check.
  Platform::GameObject::Create("CustomSceneManager").AddComponent<CustomSceneManager>();
  auto load = Platform::SceneManager::Instance().LoadSceneAsync("GameScene");
  ASSERT_TRUE(RunUntil([&] { return load->IsDone(); }, 10));
  // The game's conductor turns a win into the results screen.
  auto end = stage.engine->OnGameEnd.Subscribe([](GameEngine::EndGameStates state) {
    if (state == GameEngine::EndGameStates::WIN) CustomSceneManager::Instance()->ChangeScene(LevelWonScene::kName);
  });
  // A count instead of a flag, so that a sequence reported twice fails the test.
  int finished = 0;
  auto done = RunEvents::ResultsSequenceFinished.Subscribe([&] { ++finished; });
  StartPlaying();
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == LevelWonScene::kName; }, 60 * 20));
  // The win handler has done its work once the results scene is active, so it is dropped before
  // the frames go on.
  end.Reset();
  ASSERT_TRUE(RunUntil([&] { return levelWon.controller->SequenceFinished(); }, 60 * 10));
  EXPECT_EQ(finished, 1);

  // A perfect play: three stars, every note hit, coins by the score.
  EXPECT_EQ(session->songWinStars, 3);
  EXPECT_FLOAT_EQ(session->Hitrate, 100);
  EXPECT_EQ(session->ComboStats, (std::array<int, 4>{25, 0, 0, 0}));
  // Above 2,500 points the player earns at least 5 coins, so the next check cannot pass on zero
  // coins.
  ASSERT_GT(session->songWinScore, 2500);
  // Whole-number division: points short of a full coin are dropped.
  EXPECT_EQ(session->songWinCoins, session->songWinScore / 500);

  EXPECT_EQ(levelWon.score->m_ScoreText->Text(), std::to_string(session->songWinScore));
  EXPECT_EQ(levelWon.coins->m_CoinCounterText->Text(), std::to_string(session->songWinCoins));
  EXPECT_EQ(levelWon.controller->m_HitRateText->Text(), "100%");
  EXPECT_EQ(levelWon.controller->m_ComboPerfectText->Text(), "25");
  EXPECT_EQ(levelWon.controller->m_MaxComboText->Text(), std::to_string(session->MaxCombo));
  EXPECT_EQ(levelWon.controller->m_SongTitleText->Text(), "Test song");

  // The file is read back from disk, so this checks what was stored and not just the values in
  // memory.
  auto text = Platform::ReadFile(save->FilePath());
  ASSERT_TRUE(text);
  const nlohmann::json file = nlohmann::json::parse(*text);
  ASSERT_EQ(file["songsInfo"].size(), 1u);
  const nlohmann::json& record = file["songsInfo"][0];
  EXPECT_EQ(record["code"], "TEST");
  // A record holds three values, one per difficulty. Only the middle one was played, so the other
  // two stay zero.
  EXPECT_EQ(record["score"], nlohmann::json({0, session->songWinScore, 0}));
  EXPECT_EQ(record["stars"], nlohmann::json({0, 3, 0}));
  EXPECT_FLOAT_EQ(record["hitrate"][1].get<float>(), 100);
  EXPECT_EQ(file["score"], session->songWinScore);
  EXPECT_EQ(file["coins"], 30 + session->songWinCoins);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace Kovo::Testing
