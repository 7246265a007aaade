#pragma once
// Stand-ins for the subsystems that connect to gameplay and the screens, as tests need them: each one is
// connected while it exists and records what it was asked, or answers through a function the test sets.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/connections/ads_connection.h"
#include "engine/connections/analytics_connection.h"
#include "engine/connections/device_connection.h"
#include "engine/connections/local_song_chart_connection.h"
#include "engine/connections/remote_config_connection.h"
#include "engine/connections/menu_sounds_connection.h"
#include "screens/results/rate_prompt_connection.h"
#include "engine/connections/scene_flow_connection.h"
#include "screens/results/social_connection.h"

namespace KovoTesting {

// The device functions: records the toasts, answers the free space and the reachability the test sets.
struct FakeDevice : Kovo::DeviceConnection {
  bool Vibrate(std::int64_t, int) override { return false; }
  bool ShowToast(const std::string& text) override {
    toasts.push_back(text);
    return true;
  }
  int GetFreeDiskSpace(bool external) override { return external ? externalSpace : internalSpace; }
  bool CheckInternetConnection(std::function<void(bool)> action) override {
    ++probes;
    action(reachable);
    return true;
  }
  std::vector<std::string> toasts;
  int internalSpace = -1, externalSpace = -1;
  bool reachable = true;
  int probes = 0;
  Platform::ConnectionToken connection = Install(*this);
};

// Remote values by key; a key not in the map reads its default.
struct FakeRemoteConfig : Kovo::RemoteConfigConnection {
  std::optional<std::string> RemoteValue(std::string_view key) override {
    auto it = values.find(std::string(key));
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::string> values;
  Platform::ConnectionToken connection = Install(*this);
};

// Records the events in order: "StartLevel", "EndLevel", "LevelLose", "RestartLevel", or the custom event
// as "name parameter=value" (a bare one as "name").
struct FakeAnalytics : Kovo::AnalyticsConnection {
  void LogStartLevel() override { events.emplace_back("StartLevel"); }
  void LogEndLevel() override { events.emplace_back("EndLevel"); }
  void LogLevelLose() override { events.emplace_back("LevelLose"); }
  void LogRestartLevel() override { events.emplace_back("RestartLevel"); }
  void LogCustomEvent(std::string_view name) override { events.emplace_back(name); }
  void LogCustomEvent(std::string_view name, std::string_view parameter, std::string_view value) override {
    events.push_back(std::string(name) + " " + std::string(parameter) + "=" + std::string(value));
  }
  std::vector<std::string> events;
  Platform::ConnectionToken connection = Install(*this);
};

// Records every scene asked for and takes each request.
struct FakeSceneFlow : Kovo::SceneFlowConnection {
  bool ChangeScene(const std::string& scene) override {
    requests.push_back(scene);
    return true;
  }
  std::vector<std::string> requests;
  Platform::ConnectionToken connection = Install(*this);
};

// Records the sounds asked for: "Button", "ButtonPlay", and the clips played on the music source.
struct FakeMenuSounds : Kovo::MenuSoundsConnection {
  void PlaySoundButton() override { sounds.emplace_back("Button"); }
  void PlaySoundButtonPlay() override { sounds.emplace_back("ButtonPlay"); }
  void PlayOnMusicSource(const std::shared_ptr<Platform::AudioClip>& clip) override { musicClips.push_back(clip); }
  std::vector<std::string> sounds;
  std::vector<std::shared_ptr<Platform::AudioClip>> musicClips;
  Platform::ConnectionToken connection = Install(*this);
};

// Advertising whose answers the test gives: each operation calls the function of the same name when set.
// Without one, no interstitial is ready, a show does nothing and there is no more-coins popup.
struct FakeAds : Kovo::AdsConnection {
  void PreloadRewardedVideos() override { ++preloads; }
  void IsRewardedInterLoaded(std::function<void(bool loaded)> listener) override {
    if (isRewardedInterLoaded) isRewardedInterLoaded(std::move(listener));
    else listener(false);
  }
  void ShowRewardedInter(Callback onEarned, Callback onCancelled) override {
    if (showRewardedInter) showRewardedInter(std::move(onEarned), std::move(onCancelled));
  }
  void ShowRewarded(Callback onEarned, Callback onCancelled) override {
    if (showRewarded) showRewarded(std::move(onEarned), std::move(onCancelled));
  }
  Kovo::MoreCoinsPopupLink BuildMoreCoinsPopup(Platform::Transform& canvas) override {
    return buildMoreCoinsPopup ? buildMoreCoinsPopup(canvas) : Kovo::MoreCoinsPopupLink{};
  }
  int preloads = 0;
  std::function<void(std::function<void(bool)>)> isRewardedInterLoaded;
  std::function<void(Callback, Callback)> showRewardedInter;
  std::function<void(Callback, Callback)> showRewarded;
  std::function<Kovo::MoreCoinsPopupLink(Platform::Transform&)> buildMoreCoinsPopup;
  Platform::ConnectionToken connection = Install(*this);
};

// Counts the calls of each operation.
struct FakeSocial : Kovo::SocialConnection {
  void CheckAchievements() override { ++achievementChecks; }
  void SendScoreToLeaderboard() override { ++scoresSent; }
  void OpenPageToLike() override { ++likes; }
  void ShareLink() override { ++shares; }
  int achievementChecks = 0, scoresSent = 0, likes = 0, shares = 0;
  Platform::ConnectionToken connection = Install(*this);
};

// Counts shows and hides; `active` is what it answers when asked whether it is showing.
struct FakeRatePrompt : Kovo::RatePromptConnection {
  void Show() override { ++shows; }
  void Hide() override { ++hides; }
  bool IsActive() const override { return active; }
  int shows = 0, hides = 0;
  bool active = false;
  Platform::ConnectionToken connection = Install(*this);
};

// A chart generator whose chart the test fills.
struct FakeLocalSongChart : Kovo::LocalSongChartConnection {
  Kovo::Engine::SongsData::DifficultyNotes* GeneratedNotes() override { return notes; }
  int ExpectedStarNotes() override { return starNotes; }
  Kovo::Engine::SongsData::DifficultyNotes* notes = nullptr;
  int starNotes = 0;
  Platform::ConnectionToken connection = Install(*this);
};

}  // namespace KovoTesting
