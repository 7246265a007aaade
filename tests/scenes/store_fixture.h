#pragma once
// The app shell's fixture with the coins screen ("Store") and the real song list registered, so every coins
// button the player meets is there, and advertising over the desktop's ad network with short videos.
#include <functional>
#include <string>

#include "monetization/ads_implementation.h"
#include "platform/android/android_activity.h"
#include "platform/android/main_loop_queue.h"
#include "platform/ui/rich_label.h"
#include "platform/vessa/ad_video_overlay.h"
#include "platform/vessa/vessa_sdk.h"
#include "scenes/song_list_scene.h"
#include "scenes/store_scene.h"
#include "menus/store_controller.h"
#include "tests/scenes/shell_fixture.h"

namespace Kovo::Testing {

class StoreFixture : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    Platform::BuildSettings::Set("adPlacementRewarded", "Rewarded_Mediation_Aug2020");
    Platform::BuildSettings::Set("adPlacementRewardedInterstitial", "InterstitialRewarded");
    Platform::SceneManager::Register(StoreScene::kName, [this](Platform::Scene&) { store = BuildStoreScene(); });
    Platform::SceneManager::Register(SongListScene::kName, [this](Platform::Scene&) { songList = BuildSongListScene(); });
  }
  void TearDown() override {
    if (sdkStarted) {
      Platform::VessaSdk::Stop();
      Platform::AndroidActivity::Stop();
      Platform::MainLoopQueue::Clear();
    }
    ShellFixture::TearDown();
  }
  // The long-lived objects with `coins`, and advertising whose network behaves as `network` says ("fill=0").
  void StartWithAds(int coins, std::string_view network = "") {
    Platform::AndroidActivity::Start({.deviceDirectory = (dataDir / "android").string()});
    Platform::VessaSdk::Options options{.dataDirectory = (dataDir / "sdk").string()};
    options.adNetwork.loadSeconds = 0.1;
    options.adNetwork.videoSeconds = 1;
    options.adNetwork.closeAfterSeconds = 0.3;
    std::string error;
    ASSERT_TRUE(options.adNetwork.ApplyList(network, error)) << error;
    Platform::VessaSdk::Start(options);
    sdkStarted = true;
    LongLived();
    save->PlayerValues().coins = coins;
    Platform::GameObject::Create("AdsImplementation").AddComponent<AdsImplementation>();
    Sdk(30);
  }
  // Frames that also let the SDK's thread answer in between, as it does in a real run.
  void Sdk(int frames) {
    for (int i = 0; i < frames; ++i) {
      if (sdkStarted) Platform::VessaSdk::WaitIdle();
      world->RunFrame(kFrame);
    }
  }
  bool SdkUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) Sdk(1);
    return done();
  }
  static bool VideoShowing() {
    return Platform::AdVideoOverlay::Instance() && Platform::AdVideoOverlay::Instance()->Showing();
  }
  std::string Status() const { return store.txtStatus->Text(); }

  bool sdkStarted = false;
  StoreScene store;
  SongListScene songList;
};

}  // namespace Kovo::Testing
