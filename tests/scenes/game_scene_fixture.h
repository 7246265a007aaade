#pragma once
// A headless game scene for whole-scene tests: the long-lived components of the start-up scene, a chart
// written in a few lines (with stage-effect attributes), the content set of the build (pictures, sounds,
// word images, language files: English), and the scene "GameScene" loaded through the scene manager as the
// game loads it. Scene changes the HUD asks for are written down instead of loading the results screens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/gameplay/game_engine.h"
#include "platform/content/content_system.h"
#include "platform/core/application.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input_system.h"
#include "platform/ui/rect_transform.h"
#include "scenes/game_scene.h"
#include "tests/common/connection_fakes.h"
#include "tests/engine/gameplay_fixture.h"
#include "tests/localization/language_sandbox.h"

namespace Kovo::Testing {

// One note of a test chart, with its stage effect.
struct SceneNote {
  int id;
  int lane;
  float time;
  const char* type = "Normal";
  float duration = 0;
  int to = 0;
  const char* attribute = "None";
};

inline std::string SceneChartJson(const std::vector<SceneNote>& notes, const std::string& difficulty = "Medium") {
  std::string blocks;
  for (const SceneNote& n : notes) {
    if (!blocks.empty()) blocks += ", ";
    blocks += "{\"stringPos\": " + std::to_string(n.lane) + ", \"arrNotes\": [{\"id\": " + std::to_string(n.id) +
              ", \"time\": " + std::to_string(n.time) + ", \"type\": \"" + n.type +
              "\", \"duration\": " + std::to_string(n.duration) + ", \"attribute\": \"" + n.attribute +
              "\", \"noteIdTo\": \"" + std::to_string(n.to) + "\"}]}";
  }
  return "{\"internalCode\": \"TEST\", \"arrDifficulties\": [{\"name\": \"" + difficulty + "\", \"arrStrings\": [" +
         blocks + "]}]}";
}

class GameSceneSandbox : public GameplaySandbox {
 protected:
  void SetUp() override {
    GameplaySandbox::SetUp();
    _previousContent = Platform::Application::ContentPath();
    Platform::Application::SetContentPath(std::string(KOVO_BINARY_DIR) + "/content");
    Platform::ContentSystem::Instance().Configure(Platform::ContentSystem::DefaultSettings());
    input = Platform::InputSystem::Install(*world, false);
    SpeakShipped(language());
    GameScene::Register();
  }
  void TearDown() override {
    GameplaySandbox::TearDown();
    Platform::Application::SetContentPath(_previousContent);
    Platform::ContentSystem::Instance().Configure(Platform::ContentSystem::DefaultSettings());
  }

  // The language the scene speaks.
  virtual std::string language() const { return "en"; }

  // The long-lived components and a song of `songSeconds` with these notes (Medium).
  void SetupSong(const std::vector<SceneNote>& notes, float songSeconds, int coins = 0) {
    SetupChart(SceneChartJson(notes), songSeconds, true, coins);
  }
  // Loads "GameScene" and runs frames until it is the active scene (its objects awake and started).
  void LoadGameScene(bool autoplay = false) {
    GameScene::Options().autoplay = autoplay;
    ASSERT_TRUE(Platform::SceneManager::Instance().LoadSceneAsync(GameScene::kName));
    ASSERT_TRUE(RunUntil([] {
      const Platform::Scene* active = Platform::World::Current().ActiveScene();
      return active && active->Name() == GameScene::kName;
    }, 20));
    Frames(1);
    parts = GameScene::Last();
    stage = parts.stage;
  }
  GameEngine& Engine() { return *parts.stage.engine; }
  // Runs until the engine plays (the first countdown has ended).
  void RunUntilPlaying() {
    ASSERT_TRUE(RunUntil([&] { return Engine().ActualState() == GameEngine::GameState::PLAYING; }, 600));
  }
  // A pointer click at the middle of a HUD element.
  void Click(const Platform::GameObject& object) {
    const auto* rect = object.GetComponent<Platform::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const Platform::Rect r = rect->WorldRect();
    input->Script().Tap(1, {r.x + r.width / 2, r.y + r.height / 2});
    Frames(1);
  }
  void PressBack() {
    input->Script().PressKey(Platform::KeyCode::Escape);
    Frames(1);
  }

  std::shared_ptr<Platform::InputSystem> input;
  GameSceneParts parts;
  // The scene changes the HUD asks for, and the analytics events of the song, in order.
  KovoTesting::FakeSceneFlow sceneFlow;
  KovoTesting::FakeAnalytics analyticsLog;
  std::vector<std::string>& sceneRequests = sceneFlow.requests;
  std::vector<std::string>& analytics = analyticsLog.events;

 private:
  std::string _previousContent;
};

}  // namespace Kovo::Testing
