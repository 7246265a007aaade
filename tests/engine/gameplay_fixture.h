#pragma once
// A headless game scene for gameplay tests: a world with offline audio, the long-lived components the
// start-up scene would bring (Configurator, SessionData, optionally SaveData and the song database), a
// chart written in a few lines, a silent clip, and the gameplay stage built by the game's own builder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/config/configurator.h"
#include "engine/gameplay/game_engine.h"
#include "engine/gameplay/gameplay_art.h"
#include "engine/gameplay/music_player.h"
#include "engine/gameplay/pressdown_touch_area.h"
#include "songs_data/song_data_base.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/application.h"
#include "platform/core/build_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "scenes/gameplay_stage.h"
#include "tests/common/fresh_test_dir.h"

namespace Kovo::Testing {

// One note of a test chart.
struct ChartNote {
  int id;
  int lane;
  float time;
  const char* type = "Normal";
  float duration = 0;
  int to = 0;  // id of the next chain note
};

// The chart text of one difficulty holding the notes (one string block per note, in the given order).
inline std::string ChartJson(const std::vector<ChartNote>& notes, const std::string& difficulty = "Medium") {
  std::string blocks;
  for (const ChartNote& n : notes) {
    if (!blocks.empty()) blocks += ", ";
    blocks += "{\"stringPos\": " + std::to_string(n.lane) + ", \"arrNotes\": [{\"id\": " + std::to_string(n.id) +
              ", \"time\": " + std::to_string(n.time) + ", \"type\": \"" + n.type +
              "\", \"duration\": " + std::to_string(n.duration) + ", \"attribute\": \"None\", \"noteIdTo\": \"" +
              std::to_string(n.to) + "\"}]}";
  }
  return "{\"internalCode\": \"TEST\", \"arrDifficulties\": [{\"name\": \"" + difficulty + "\", \"arrStrings\": [" +
         blocks + "]}]}";
}

class GameplaySandbox : public ::testing::Test {
 public:
  static constexpr double kFrame = 1.0 / 60;

 protected:
  void SetUp() override {
    dataDir = KovoTesting::FreshTestDir("gameplay");
    Platform::Application::SetPersistentDataPath(dataDir.string());
    Platform::Prefs::Reload();
    Platform::BuildSettings::Set(SaveData::kPassPhraseSetting, "QwErTyUiOpAsDfGhJkLzXcVbNm");
    Platform::Log::SetEchoToStderr(false);
    Platform::Log::SetListener([this](Platform::LogLevel level, std::string_view line) {
      if (level >= Platform::LogLevel::Error) errors.emplace_back(line);
    });
    world = std::make_unique<Platform::World>();
    Platform::AudioMixer::Install(*world, Platform::AudioOutputMode::Offline);
  }
  void TearDown() override {
    world.reset();
    database.reset();
    Platform::Time::SetTimeScale(1);
    Platform::Log::SetListener(nullptr);
    Platform::Log::SetEchoToStderr(true);
  }

  // The tuning in force for the test (built-in values unless changed before Start).
  Engine::Config::GameConfig tuning;
  Engine::Config::Configurator::Settings configuratorSettings;

  // The start-up scene's long-lived components and the song: `notes` is the chart of the selected
  // difficulty (Medium), the clip lasts `songSeconds`.
  void Setup(const std::vector<ChartNote>& notes, float songSeconds, bool withSaveData = true, int coins = 0) {
    SetupChart(ChartJson(notes), songSeconds, withSaveData, coins);
  }
  void SetupChart(const std::string& chartJson, float songSeconds, bool withSaveData = true, int coins = 0) {
    std::vector<Engine::Config::Configurator::GameConfigInit> init = {
        {Engine::Config::Configurator::EditionName(), std::make_shared<Engine::Config::GameConfig>(tuning)}};
    Platform::GameObject::Create("Configurator")
        .AddComponent<Engine::Config::Configurator>(std::move(init), configuratorSettings);
    if (withSaveData) {
      SaveData::Options options;
      options.directory = dataDir.string();
      options.encipher = false;
      options.flushToDisk = false;
      save = &Platform::GameObject::Create("SaveData").AddComponent<SaveData>(std::move(options));
      save->PlayerValues().coins = coins;
      save->PlayerValues().firstRun = false;
    }
    session = &Platform::GameObject::Create("SessionData").AddComponent<SessionData>();
    Platform::GameObject::DontDestroyOnLoad(&session->gameObject());
    database = std::make_unique<Engine::SongsData::SongDataBase>(
        R"({"arrTracks": [{"code": "TEST", "name": "Test song", "song": "test"}]})",
        std::vector<Engine::SongsData::SongDataBase::NamedText>{{"test", chartJson}});
    database->SetInstance();
    clip = SilentClip(songSeconds);
    session->clipSongSelected = clip;
    session->codeSelectedSong = "TEST";
    session->selectedDifficulty = static_cast<int>(Engine::SongsData::Difficulties::Medium);
    session->SpeedSliderValue = 0.5f;  // 8 units per second with the built-in speed curve
  }

  // Builds the stage; the objects awake at once.
  GameplayStage Build(GameplayStageOptions options = {}) {
    stage = BuildGameplayStage(options);
    return stage;
  }
  // StartGame as the HUD calls it, then one frame (the count-down's first).
  void StartGame() {
    stage.engine->StartGame();
    world->RunFrame(kFrame);
  }
  // StartGame and StartPlay at once (no count-down).
  void StartPlaying() {
    StartGame();
    stage.engine->StartPlay();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world->RunFrame(kFrame);
  }
  // Runs frames until the condition holds (true) or the limit is reached (false).
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 100000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      world->RunFrame(kFrame);
    }
    return done();
  }
  // Runs frames until the song clock reaches `time` (the first frame whose clock is at or past it).
  void RunToClock(float time) {
    ASSERT_TRUE(RunUntil([&] { return stage.musicPlayer->time() >= time; })) << "clock never reached " << time;
  }

  // The middle of a lane's touch area, in canvas units (where a finger lands on that button).
  Platform::Vector2 AreaCentre(int lane) const {
    const auto* rect = stage.touchAreas[static_cast<size_t>(lane)]->GetComponent<Platform::RectTransform>();
    const Platform::Rect area = rect->WorldRect();
    return {area.x + area.width / 2, area.y + area.height / 2};
  }

  static std::shared_ptr<Platform::AudioClip> SilentClip(float seconds) {
    const int rate = 8000;
    return Platform::AudioClip::Create("silence", std::vector<float>(static_cast<size_t>(std::lround(seconds * rate)), 0.0f),
                                       1, rate);
  }

  std::filesystem::path dataDir;
  std::vector<std::string> errors;
  std::unique_ptr<Platform::World> world;
  std::unique_ptr<Engine::SongsData::SongDataBase> database;
  std::shared_ptr<Platform::AudioClip> clip;
  SaveData* save = nullptr;
  SessionData* session = nullptr;
  GameplayStage stage;
};

}  // namespace Kovo::Testing
