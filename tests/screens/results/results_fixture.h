#pragma once
// A headless run for the results screens: a world with input and offline audio, the long-lived objects of
// the start-up scene (LocalizationManager in the fixture's language, Configurator, SaveData over a private
// folder, SessionData, the scene flow), the real content set of the build, the scenes "LevelWon" and
// "GameOver" built by the game's builders, and two plain scenes standing for the song list and the game, so
// the screens' scene changes can be seen.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/config/configurator.h"
#include "platform/audio/audio_mixer.h"
#include "platform/content/content_system.h"
#include "platform/core/application.h"
#include "platform/core/build_settings.h"
#include "platform/core/file_util.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "scene_flow/custom_scene_manager.h"
#include "scenes/game_over.h"
#include "scenes/level_won.h"
#include "tests/common/connection_fakes.h"
#include "tests/common/fresh_test_dir.h"
#include "tests/localization/language_sandbox.h"

namespace Kovo::Testing {

// What a won song leaves in the session.
struct WonSong {
  int score = 0;
  int stars = 0;
  float hitrate = 0;
  int coins = 0;
  int maxCombo = 0;
  std::array<int, 4> comboStats{};
};

class ResultsFixture : public ::testing::Test {
 public:
  static constexpr double kFrame = 1.0 / 60;
  static constexpr const char* kSongList = "ClassicMusicSelection";
  static constexpr const char* kGame = "GameScene";

 protected:
  void SetUp() override {
    dataDir = KovoTesting::FreshTestDir("results");
    Platform::Application::SetPersistentDataPath(dataDir.string());
    Platform::Application::SetContentPath((std::filesystem::path(KOVO_BINARY_DIR) / "content").string());
    Platform::ContentSystem::Instance().Configure(Platform::ContentSystem::DefaultSettings());
    Platform::Prefs::Reload();
    Platform::BuildSettings::Set(SaveData::kPassPhraseSetting, "QwErTyUiOpAsDfGhJkLzXcVbNm");
    Platform::Log::SetEchoToStderr(false);
    Platform::Log::SetListener([this](Platform::LogLevel level, std::string_view line) {
      if (level >= Platform::LogLevel::Error) errors.emplace_back(line);
    });

    world = std::make_unique<Platform::World>();
    SpeakShipped(language());
    input = Platform::InputSystem::Install(*world, false);
    Platform::AudioMixer::Install(*world, Platform::AudioOutputMode::Offline);
    Platform::SceneManager::Register(LevelWonScene::kName,
                                     [this](Platform::Scene&) { levelWon = BuildLevelWonScene(); });
    Platform::SceneManager::Register(GameOverScene::kName,
                                     [this](Platform::Scene&) { gameOver = BuildGameOverScene(); });
    for (const char* plain : {kSongList, kGame, "LocalMusicSelection"}) {
      Platform::SceneManager::Register(plain, [](Platform::Scene&) { Platform::GameObject::Create("Marker"); });
    }
  }
  void TearDown() override {
    world.reset();
    Platform::Time::SetTimeScale(1);
    Platform::Log::SetListener(nullptr);
    Platform::Log::SetEchoToStderr(true);
  }

  // The language the screens speak.
  virtual std::string language() const { return "en"; }

  // The start-up scene's long-lived objects: they survive every scene change of the test.
  void StartUp(Engine::Config::Configurator::Settings settings = {}, int coins = 0) {
    MakeLongLived(settings, coins);
    world->RunFrame(kFrame);
  }
  // The same objects without running a frame (inside a scene being built).
  void MakeLongLived(Engine::Config::Configurator::Settings settings = {}, int coins = 0) {
    std::vector<Engine::Config::Configurator::GameConfigInit> init = {
        {Engine::Config::Configurator::EditionName(), std::make_shared<Engine::Config::GameConfig>()}};
    Platform::GameObject::Create("Configurator").AddComponent<Engine::Config::Configurator>(std::move(init), settings);
    SaveData::Options options;
    options.directory = dataDir.string();
    options.encipher = false;
    options.flushToDisk = false;
    save = &Platform::GameObject::Create("SaveData").AddComponent<SaveData>(std::move(options));
    save->PlayerValues().coins = coins;
    save->Save();
    session = &Platform::GameObject::Create("SessionData").AddComponent<SessionData>();
    Platform::GameObject::Create("CustomSceneManager").AddComponent<CustomSceneManager>();
  }

  // The song just won, as the engine writes it, on a catalogue song of the given code and difficulty.
  void Won(const WonSong& song, const std::string& code = "SONG_A", int difficulty = 1) {
    session->selectedTrack.code = code;
    session->selectedTrack.name = "Song " + code;
    session->codeSelectedSong = code;
    session->selectedDifficulty = difficulty;
    session->songWinScore = song.score;
    session->songWinStars = song.stars;
    session->Hitrate = song.hitrate;
    session->songWinCoins = song.coins;
    session->MaxCombo = song.maxCombo;
    session->ComboStats = song.comboStats;
  }

  // Loads a scene and runs frames until it is the active one and has started.
  void GoTo(const std::string& scene) {
    auto load = Platform::SceneManager::Instance().LoadSceneAsync(scene);
    ASSERT_NE(load, nullptr);
    ASSERT_TRUE(RunUntil([&] { return load->IsDone(); }, 10)) << "never reached " << scene;
  }
  std::string ActiveScene() const { return world->ActiveScene() ? world->ActiveScene()->Name() : ""; }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world->RunFrame(kFrame);
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 30) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      world->RunFrame(kFrame);
    }
    return done();
  }

  // A finger tap on the middle of a button, as the player would; the frame after it runs too, so a scene
  // change the button asked for has been seen by the scene manager.
  void Tap(Platform::Button* button) {
    ASSERT_NE(button, nullptr);
    const auto* rect = button->gameObject().GetComponent<Platform::RectTransform>();
    input->Script().Tap(1, rect->WorldRect().Center());
    Frames(1);
  }
  void PressKey(Platform::KeyCode key) {
    input->Script().PressKey(key);
    Frames(1);
  }
  // Runs frames until the scene manager has moved on (or the limit).
  bool ArrivesAt(const std::string& scene) {
    return RunUntil([&] { return ActiveScene() == scene; }, 10);
  }

  // The save file as stored on disk.
  nlohmann::json SavedFile() const {
    auto text = Platform::ReadFile(save->FilePath());
    return text ? nlohmann::json::parse(*text) : nlohmann::json();
  }
  // The stored record of a song, or null.
  nlohmann::json SavedRecord(const std::string& code) const {
    const nlohmann::json file = SavedFile();
    for (const auto& record : file["songsInfo"])
      if (record["code"] == code) return record;
    return nullptr;
  }

  std::filesystem::path dataDir;
  std::vector<std::string> errors;
  std::unique_ptr<Platform::World> world;
  std::shared_ptr<Platform::InputSystem> input;
  SaveData* save = nullptr;
  SessionData* session = nullptr;
  LevelWonScene levelWon;
  GameOverScene gameOver;
};

}  // namespace Kovo::Testing
