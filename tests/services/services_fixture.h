#pragma once
// A run of the game's services in a test's own folder: the desktop device and the service SDK started,
// the preferences and the player record there, the analytics log read back as events, and a world whose
// frames carry the main loop's work.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/save_data.h"
#include "data/session_data.h"
#include "platform/analytics/analytics_log.h"
#include "platform/android/android_activity.h"
#include "platform/android/main_loop_queue.h"
#include "platform/core/application.h"
#include "platform/core/build_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/vessa/vessa_sdk.h"
#include "tests/common/fresh_test_dir.h"
#include "tests/common/run_until.h"

namespace Kovo::Testing {

inline constexpr const char* kServicesSettings = R"({
  "savePassPhrase": "ZyXwVuTsRqPoNmLkJiHgFeDcBa",
  "storeUrl": "https://store.example/kovo",
  "privacyPolicyUrl": "https://kovo.example/privacy",
  "feedbackEmail": "feedback@kovo.example",
  "socialPageUrl": "https://social.example/kovo",
  "socialPageAppUrl": "fb://page/kovo",
  "gameUrlToShare": "https://store.example/kovo",
  "achievementRookie": "achievement_rookie",
  "achievementStreetMusician": "achievement_street_musician",
  "achievementRockStar": "achievement_rock_star",
  "achievementHumanMetronome": "achievement_human_metronome",
  "achievementStarPlayer": "achievement_star_player",
  "leaderboardBestScores": "leaderboard_best_scores"
})";

class ServicesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = KovoTesting::FreshTestDir("services");
    Platform::Log::SetEchoToStderr(false);
    Platform::Application::SetPersistentDataPath(dir.string());
    Platform::Prefs::Reload();
    Platform::BuildSettings::LoadFromText(kServicesSettings, "test settings");
    Platform::Application::SetOpenURLHandler([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    Platform::AnalyticsLog::Open((dir / "analytics.jsonl").string());
    StartRun();
  }
  void TearDown() override {
    StopRun();
    Platform::AnalyticsLog::Close();
    Platform::Application::SetOpenURLHandler(nullptr);
    Platform::Application::ClearQuitRequest();
    Platform::BuildSettings::Reset();
  }
  // A new run of the game: a fresh world with its device, SDK and player record (read from the folder).
  void StartRun(Platform::VessaSdk::Options options = {}) {
    StopRun();
    world = std::make_unique<Platform::World>();
    input = Platform::InputSystem::Install(*world, false);
    Platform::AndroidActivity::Start({.deviceDirectory = (dir / "android").string()});
    if (options.dataDirectory.empty()) options.dataDirectory = (dir / "sdk").string();
    Platform::VessaSdk::Start(std::move(options));
    SaveData::Options save;
    save.directory = dir.string();
    save.encipher = false;
    save.flushToDisk = false;
    Platform::GameObject::Create("SaveData").AddComponent<SaveData>(std::move(save));
    Platform::GameObject::Create("SessionData").AddComponent<SessionData>();
  }
  void StopRun() {
    if (!world) return;
    // The SDK's thread ends before the world, whose components its callbacks may reach.
    Platform::VessaSdk::Stop();
    Platform::AndroidActivity::Stop();
    Platform::MainLoopQueue::Clear();
    world.reset();
  }
  void Frame() {
    Platform::VessaSdk::WaitIdle();
    if (auto activity = Platform::AndroidActivity::Current()) activity->WaitForUiThread();
    world->RunFrame(1.0 / 60);
  }
  void Settle(int frames = 3) {
    for (int i = 0; i < frames; ++i) Frame();
  }
  bool RunUntil(const std::function<bool()>& done, double limitSeconds = 10) {
    return KovoTesting::RunFramesUntil(done, [this] { Frame(); }, limitSeconds);
  }
  // The analytics events so far as "name" or "name(params)", in order.
  std::vector<std::string> Events() {
    Platform::AnalyticsLog::Flush();
    std::vector<std::string> events;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto json = nlohmann::json::parse(line);
      std::string text = json["name"];
      if (!json["params"].empty()) text += json["params"].dump();
      events.push_back(text);
    }
    return events;
  }
  SaveData& Save() { return *SaveData::Instance(); }

  std::filesystem::path dir;
  std::unique_ptr<Platform::World> world;
  std::shared_ptr<Platform::InputSystem> input;
  std::vector<std::string> opened;
};

}  // namespace Kovo::Testing
