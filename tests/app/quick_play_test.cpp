// The game's start until the menus exist: the boot scene's long-lived components, a quick play of a
// shipped song through the content loader and the song database, and the report of a run that plays it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/boot_scene.h"
#include "app/headless_clock.h"
#include "app/quick_play.h"
#include "app/run_report.h"
#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/gameplay/game_engine.h"
#include "engine/config/remote_values.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/content/content_system.h"
#include "platform/core/application.h"
#include "platform/core/build_settings.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "scene_flow/custom_scene_manager.h"
#include "scenes/game_over.h"
#include "scenes/game_scene.h"
#include "scenes/level_won.h"
#include "screens/ingame/ui_controller.h"
#include "screens/results/run_events.h"

namespace Kovo::App {
namespace {

// Runs the start of the game inside the test process: each fixture test builds a fresh world over
// an emptied data folder, boots it with a quick play request and steps frames by hand. Boot waits
// for the quick play's callback, RunUntilScene then waits for a named scene, and GameFrame feeds a
// RunReport with the same frame lengths the world gets. The tests then read the session, the scene
// manager, the engine or the report's JSON. Boot has to come before either kind of stepping, since
// it loads the first scene. The last test needs no world, because it raises the events itself.
class QuickPlayTest : public ::testing::Test {
 protected:
  // The order matters: the folder is emptied and made the data path before the preferences are
  // reloaded, so nothing saved by an earlier run is read. The world exists before the mixer and
  // input are installed into it, and the scenes are registered before Boot can lead to them.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir = std::filesystem::path(KOVO_BINARY_DIR) / "test-data" / "app" / info->name();
    std::filesystem::remove_all(dataDir);
    Platform::Application::SetPersistentDataPath(dataDir.string());
    Platform::Application::SetContentPath(std::string(KOVO_BINARY_DIR) + "/content");
    Platform::BuildSettings::Reset();
    Platform::Prefs::Reload();
    Platform::ContentSystem::Instance().Configure(Platform::ContentSystem::DefaultSettings());
    Platform::Log::SetEchoToStderr(false);
    world = std::make_unique<Platform::World>();
    Platform::AudioMixer::Install(*world, Platform::AudioOutputMode::Offline);
    input = Platform::InputSystem::Install(*world, false);
    GameScene::Register();
    RegisterLevelWonScene();
    RegisterGameOverScene();
  }
  // The world goes first, while the fixture's other members still exist. The time scale and the
  // log echo outlive it, so they are set back for the next test in the same process.
  void TearDown() override {
    world.reset();
    Platform::Time::SetTimeScale(1);
    Platform::Log::SetEchoToStderr(true);
  }

  // Starts the boot scene with a quick play and runs zero-length frames, as the headless game does, until
  // the quick play has finished (true) or failed.
  bool Boot(QuickPlay::Request request) {
    // The request is a copy, so the caller's stays as it was, and any callback it carried is
    // replaced. The callback has to be set before the request is moved into the registration
    // below.
    request.onFinished = [this](bool started, const std::string& error) {
      finished = started;
      failure = error;
    };
    BootScene::Register(std::move(request));
    EXPECT_TRUE(Platform::SceneManager::Instance().LoadSceneAsync(BootScene::kName));
    // The limit is real time, because zero-length frames never advance the game's clock. The sleep
    // in each turn gives background loading time to proceed.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!finished && std::chrono::steady_clock::now() < until) {
      world->RunFrame(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Both a refusal and a timeout give false; only the optional tells them apart, holding false
    // after a refusal and nothing after a timeout. It is not cleared here, so a second Boot in one
    // test would return the first result without running a frame.
    return finished && *finished;
  }
  // One frame as the headless game runs it: a counted frame of 1/60 second for the report, or, while a scene
  // change loads, a held one (false).
  bool GameFrame(RunReport& report) {
    // A held frame reaches neither the report nor the caller's count, so the time spent loading,
    // which differs between machines, does not change the reported frames.
    if (HeadlessClockHeld()) {
      world->RunFrame(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return false;
    }
    world->RunFrame(1.0 / 60);
    report.OnFrame(1.0 / 60);
    return true;
  }
  // Runs frames until the active scene is the one named; the scene's content loads on background threads,
  // so the frames wait for it at the pace of real time (`seconds` at most).
  bool RunUntilScene(const std::string& name, double seconds = 30) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      // The scene is checked before a frame is run, so a scene that is already active returns at
      // once without advancing the game.
      const Platform::Scene* active = world->ActiveScene();
      if (active && active->Name() == name) return true;
      world->RunFrame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  std::filesystem::path dataDir;
  std::unique_ptr<Platform::World> world;
  std::shared_ptr<Platform::InputSystem> input;
  // Empty until the callback has run, then whether the quick play started.
  std::optional<bool> finished;
  std::string failure;
};

TEST_F(QuickPlayTest, AShippedSongStartsAsTheSongListsPlayButtonStartsIt) {
  QuickPlay::Request request;
  request.code = "Sunset_Drive";
  request.difficulty = 2;
  request.speed = 0.8f;
  request.autoplay = true;
  ASSERT_TRUE(Boot(request)) << failure;
  ASSERT_TRUE(RunUntilScene(GameScene::kName));
  const SessionData& session = *SessionData::Instance();
  EXPECT_EQ(session.codeSelectedSong, "Sunset_Drive");
  EXPECT_EQ(session.selectedTrack.code, "Sunset_Drive");
  EXPECT_EQ(session.selectedDifficulty, 2);
  EXPECT_FLOAT_EQ(session.SpeedSliderValue, 0.8f);
  EXPECT_EQ(session.gameType, GameTypes::Classic);
  ASSERT_NE(session.clipSongSelected, nullptr);
  EXPECT_NEAR(session.clipSongSelected->length(), session.selectedTrack.duration, 1.0f);
  EXPECT_TRUE(GameScene::Options().autoplay);
  // The scene flow made the change; the long-lived components came through it; the game scene plays the
  // chart.
  ASSERT_NE(CustomSceneManager::Instance(), nullptr);
  EXPECT_EQ(CustomSceneManager::Instance()->previousScreen(), BootScene::kName);
  EXPECT_EQ(CustomSceneManager::Instance()->actualScreen(), GameScene::kName);
  EXPECT_EQ(session.SceneToLoad, GameScene::kName);
  EXPECT_FALSE(CustomSceneManager::Instance()->DuringChangeScreen());
  ASSERT_NE(SaveData::Instance(), nullptr);
  ASSERT_NE(GameEngine::instance(), nullptr);
  // RunUntilScene returns as soon as the scene is active, so one more frame runs before the
  // engine's track is read.
  world->RunFrame(1.0 / 60);
  ASSERT_NE(GameEngine::instance()->Track(), nullptr);
  EXPECT_EQ(GameEngine::instance()->actualDifficulty, Engine::SongsData::Difficulties::Hard);
}

TEST_F(QuickPlayTest, WithoutASongTheTutorialSongPlays) {
  ASSERT_TRUE(Boot({})) << failure;
  ASSERT_TRUE(RunUntilScene(GameScene::kName));
  EXPECT_EQ(SessionData::Instance()->codeSelectedSong, "Tutorial_Song");
  // Compared with the configured value instead of a fixed number, so the test holds when that
  // setting changes.
  EXPECT_EQ(SessionData::Instance()->selectedDifficulty, RemoteValues::GetLong("tutorial_difficulty"));
}

TEST_F(QuickPlayTest, AnUnknownSongIsRefusedWithTheReason) {
  QuickPlay::Request unknown;
  unknown.code = "No_Such_Song";
  unknown.difficulty = 0;
  EXPECT_FALSE(Boot(unknown));
  // A value here proves that the callback reported the refusal; without this check, a Boot that
  // ran out its 30 seconds would look the same.
  ASSERT_TRUE(finished.has_value());
  EXPECT_NE(failure.find("No_Such_Song"), std::string::npos) << failure;
  // Half a second of further frames shows that the refused song does not bring up the game scene
  // late.
  EXPECT_FALSE(RunUntilScene(GameScene::kName, 0.5));
}

TEST_F(QuickPlayTest, TheReportOfAnAutoplayedSongHasItsResultsOnceTheWonScreenHasCountedThemIn) {
  QuickPlay::Request request;
  request.code = "Tutorial_Song";
  request.difficulty = 0;
  request.autoplay = true;
  RunReport report;
  ASSERT_TRUE(Boot(request)) << failure;
  int frames = 0;
  // The limit is 9000 counted frames, 150 seconds of game time; held frames do not use it up.
  while (!report.Finished() && frames < 60 * 150)
    if (GameFrame(report)) ++frames;
  ASSERT_TRUE(report.Finished());
  EXPECT_EQ(world->ActiveScene()->Name(), "LevelWon");
  const auto json = report.ToJson();
  EXPECT_EQ(json["endState"], "won");
  EXPECT_EQ(json["resultsScreen"], true);
  EXPECT_EQ(json["song"], "Tutorial_Song");
  EXPECT_EQ(json["stars"], 3);
  EXPECT_EQ(json["hitRate"], 100);
  EXPECT_EQ(json["comboStats"]["perfect"], 54);  // every note of the chart
  EXPECT_EQ(json["comboStats"]["miss"], 0);
  EXPECT_EQ(json["maxCombo"], 54);
  EXPECT_GT(json["score"].get<int>(), 0);
  EXPECT_EQ(json["coinsPaid"], 0);
  EXPECT_EQ(json["coinsBefore"], 0);
  // The balance starts at 0 and nothing is paid, so what is left equals what was earned.
  EXPECT_EQ(json["coinsAfter"], json["coinsEarned"]);
  EXPECT_EQ(json["frames"], frames);
  // More than 4440 frames, that is, over 74 seconds of play at 60 frames a second.
  EXPECT_GT(json["gameFrames"].get<int>(), 74 * 60);
  // The factor leaves a thousandth of slack for nearly equal frame times: with a mean of 10 ms, a
  // percentile of 9.99 ms still passes.
  EXPECT_GE(json["gameFrameP99Ms"].get<double>(), json["gameFrameMeanMs"].get<double>() * 0.999);

  const auto path = dataDir / "report.json";
  std::string error;
  ASSERT_TRUE(report.Write(path.string(), &error)) << error;
  EXPECT_TRUE(std::filesystem::file_size(path) > 100);
}

TEST_F(QuickPlayTest, TheReportOfASongPlayedWithoutPressesIsALossOnceTheLostScreenShows) {
  QuickPlay::Request request;
  request.code = "Neon_Runner";
  request.difficulty = 1;
  RunReport report;
  ASSERT_TRUE(Boot(request)) << failure;
  // Without autoplay or input no note is hit, so the song has to be lost within 4800 counted
  // frames, 80 seconds of game time.
  for (int frames = 0; !report.Finished() && frames < 60 * 80;)
    if (GameFrame(report)) ++frames;
  ASSERT_TRUE(report.Finished());
  EXPECT_EQ(world->ActiveScene()->Name(), "GameOver");
  const auto json = report.ToJson();
  EXPECT_EQ(json["endState"], "lost");
  EXPECT_EQ(json["stars"], 0);
  // A lost song has no hit rate at all, which the report writes as null and not as 0.
  EXPECT_TRUE(json["hitRate"].is_null());
  EXPECT_EQ(json["score"], 0);
  EXPECT_EQ(json["comboStats"]["perfect"], 0);
  EXPECT_EQ(json["comboStats"]["miss"], 25);  // the meter empties at the 25th miss
  EXPECT_EQ(json["coinsPaid"], 0);
}

TEST(RunReportTest, ASongThatCannotStartEndsTheRunAsNotStarted) {
  RunReport report;
  EXPECT_FALSE(report.Finished());
  // The report has to exist before the event is raised, as it learns of the failed start from the
  // event alone.
  UIController::SongNotStarted.Raise();
  EXPECT_TRUE(report.Finished());
  EXPECT_TRUE(report.SongNotStarted());
  EXPECT_EQ(report.ToJson()["endState"], "not started");
  // A later result does not rewrite it.
  RunEvents::ResultsSequenceFinished.Raise();
  EXPECT_EQ(report.ToJson()["endState"], "not started");
}

}  // namespace
}  // namespace Kovo::App
