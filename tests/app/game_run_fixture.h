#pragma once
// The whole game in the test's process, headless, as the binary runs it: a fresh persistent-data folder,
// every shipped scene registered as the binary registers them, the desktop's platform services (the service
// SDK's stand-ins, the ad network) when asked for, the headless clock that stands still while a scene change
// loads, and a player who clicks objects by their path and presses keys through the input script, as a
// `--script` file does.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop_services.h"
#include "app/game_scenes.h"
#include "app/headless_clock.h"
#include "app/input_script.h"
#include "platform/audio/audio_mixer.h"
#include "platform/content/content_system.h"
#include "platform/core/application.h"
#include "platform/core/build_settings.h"
#include "platform/core/file_util.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input_source.h"
#include "platform/ui/selectable.h"
#include "platform/vessa/vessa_sdk.h"
#include "tests/common/fresh_test_dir.h"

namespace Kovo::Testing {

class GameRunFixture : public ::testing::Test {
 public:
  static constexpr double kFrame = 1.0 / 60;
  // Frames an object stands still before a player clicks it.
  static constexpr int kSettleFrames = 15;

 protected:
  void SetUp() override {
    dataDir = KovoTesting::FreshTestDir("game-run");
    Platform::Application::SetHeadless(true);
    Platform::Application::SetPersistentDataPath(dataDir.string());
    Platform::Application::SetContentPath((std::filesystem::path(KOVO_BINARY_DIR) / "content").string());
    Platform::BuildSettings::Reset();
    // The consent flow asks the player (no server tells where the device is); nothing opens a browser.
    Platform::BuildSettings::Set("consentEndpoint", "");
    Platform::Application::SetOpenURLHandler([this](const std::string& url) {
      openedUrls.push_back(url);
      return true;
    });
    Platform::Prefs::Reload();
    Platform::ContentSystem::Instance().Configure(Platform::ContentSystem::DefaultSettings());
    Platform::Log::SetEchoToStderr(false);
    Platform::Log::SetListener([this](Platform::LogLevel level, std::string_view line) {
      if (level >= Platform::LogLevel::Error) errors.emplace_back(line);
      logTail.emplace_back(line);
      if (logTail.size() > 40) logTail.erase(logTail.begin());
    });
    world = std::make_unique<Platform::World>();
    Platform::AudioMixer::Install(*world, Platform::AudioOutputMode::Offline);
    input = Platform::InputSystem::Install(*world, false);
    App::InputScript::InstallObjectLocator();
    App::RegisterShippedScenes("en");
    loaded = Platform::SceneManager::Instance().SceneLoaded.Subscribe(
        [this](const std::string& scene) { scenes.push_back(scene); });
  }
  void TearDown() override {
    // A failed run tells where it was and what it logged last.
    if (HasFailure()) {
      std::string tail;
      for (const std::string& line : logTail) tail += "  " + line + "\n";
      ADD_FAILURE() << "the run failed in the scene \"" << ActiveScene() << "\" after " << simulated
                    << " s; the last log lines:\n" << tail;
    }
    logTail.clear();
    loaded = {};
    services.reset();
    world.reset();
    Platform::Time::SetTimeScale(1);
    Platform::Application::SetOpenURLHandler(nullptr);
    Platform::Application::ClearQuitRequest();
    Platform::Log::SetListener(nullptr);
    Platform::Log::SetEchoToStderr(true);
  }

  // The platform services of a run, started with the build settings as they are now (set them first).
  void StartServices() { services.emplace(); }

  // The start of `./kovo`: the studio splash, which makes the long-lived components.
  void StartAtTheSplash() { ASSERT_NE(Platform::SceneManager::Instance().LoadSceneAsync("SplashOrbelin"), nullptr); }

  // One frame as the headless binary runs it: while a scene change loads, the clock stands still and real
  // time passes for the loading threads; the service SDK answers what it was asked before the frame.
  void Step() {
    if (Platform::VessaSdk::IsStarted()) Platform::VessaSdk::WaitIdle();
    if (App::HeadlessClockHeld()) {
      world->RunFrame(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return;
    }
    world->RunFrame(kFrame);
    simulated += kFrame;
  }
  // Steps until `done` holds, for at most `seconds` of the run's clock when given, and a minute and a half of
  // real time. Content and audio load on threads at the machine's pace while the clock runs on, as in the
  // headless binary, so waits for loading are bounded by real time alone. Frames run back to back, with no
  // pause between them as in tests/common/run_until.h: a whole song is thousands of frames.
  bool RunUntil(const std::function<bool()>& done, std::optional<double> seconds = std::nullopt) {
    const double end = seconds ? simulated + *seconds : 0;
    const auto realEnd = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!done()) {
      if ((seconds && simulated >= end) || std::chrono::steady_clock::now() > realEnd) return false;
      Step();
    }
    return true;
  }
  void Run(double seconds) {
    RunUntil([] { return false; }, seconds);
  }

  std::string ActiveScene() const { return world->ActiveScene() ? world->ActiveScene()->Name() : ""; }
  bool ArrivesAt(const std::string& scene, std::optional<double> seconds = std::nullopt) {
    return RunUntil([&] { return ActiveScene() == scene; }, seconds);
  }
  // An active object at `path` ("Canvas/BtnPlay", or a name alone) can be clicked.
  static bool Shows(const std::string& path) { return App::InputScript::Locate(path).has_value(); }

  // The mouse clicks the middle of the object at `path` in the next frame, as the script line
  // `<t> click <path>` does; false when no active object has that path now.
  [[nodiscard]] bool Click(const std::string& path) {
    if (!Shows(path)) return false;
    std::string why;
    if (!input->Script().LoadScript(std::to_string(Platform::Time::RealTime()) + " click " + path, &why)) {
      ADD_FAILURE() << why;
      return false;
    }
    Step();
    Step();
    return true;
  }
  // Waits for the object at `path` to show, take clicks (a control that is not interactable yet, as a play
  // button before its song is ready, is left alone) and come to rest (a popup's buttons move while it opens
  // and lays itself out, and a player clicks what they see standing), then clicks it.
  [[nodiscard]] bool ClickWhenShown(const std::string& path, std::optional<double> seconds = std::nullopt) {
    std::optional<Platform::Vector2> last;
    int still = 0;
    const bool settled = RunUntil(
        [&] {
          auto at = App::InputScript::Locate(path);
          const Platform::GameObject* object = Platform::GameObject::Find(path);
          const auto* control = object ? object->GetComponent<Platform::Selectable>() : nullptr;
          if (control && !control->IsInteractable()) at.reset();
          still = at && last && at->x == last->x && at->y == last->y ? still + 1 : 0;
          last = at;
          return still >= kSettleFrames;
        },
        seconds);
    return settled && Click(path);
  }
  void PressKey(Platform::KeyCode key) {
    input->Script().PressKey(key);
    Step();
  }

  // The player record as stored on disk (development builds write it as plain JSON).
  nlohmann::json SavedRecord() const {
    auto text = Platform::ReadFile((dataDir / "prefs.json").string());
    if (!text) return nlohmann::json();
    return nlohmann::json::parse(*text, nullptr, false);
  }

  std::filesystem::path dataDir;
  std::vector<std::string> errors;
  std::vector<std::string> logTail;
  std::vector<std::string> openedUrls;
  // The scenes loaded, in order.
  std::vector<std::string> scenes;
  double simulated = 0;
  std::unique_ptr<Platform::World> world;
  std::shared_ptr<Platform::InputSystem> input;
  // After the world, so that it stops first: no SDK answer reaches a component being destroyed.
  std::optional<App::DesktopServices> services;
  Platform::Subscription loaded;
};

}  // namespace Kovo::Testing
