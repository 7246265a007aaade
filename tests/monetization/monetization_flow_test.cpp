// Advertising in the shipped game's screens, over the desktop's ad network: the won-song screen's doubling
// pays the saved record again after a watched video, and the more-coins popup pays a watched video's coins
// once and closes as declined otherwise.
#include <gtest/gtest.h>

#include "monetization/ads_implementation.h"
#include "monetization/more_coins_popup_controller.h"
#include "platform/android/android_activity.h"
#include "platform/android/main_loop_queue.h"
#include "platform/render/animator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_label.h"
#include "platform/vessa/ad_video_overlay.h"
#include "platform/vessa/vessa_sdk.h"
#include "scenes/more_coins_popup.h"
#include "scenes/ui_kit/ui_kit.h"
#include "screens/results/collect_coins_level_won_controller.h"
#include "tests/screens/results/results_fixture.h"

namespace Kovo::Testing {
namespace {

using Platform::AdVideoOverlay;

class MonetizationFlowTest : public ResultsFixture {
 protected:
  void SetUp() override {
    ResultsFixture::SetUp();
    Platform::BuildSettings::Set("adPlacementRewarded", "Rewarded_Mediation_Aug2020");
    Platform::BuildSettings::Set("adPlacementRewardedInterstitial", "InterstitialRewarded");
    Platform::AndroidActivity::Start({.deviceDirectory = (dataDir / "android").string()});
    Platform::VessaSdk::Options options{.dataDirectory = (dataDir / "sdk").string()};
    options.adNetwork.loadSeconds = 0.1;
    options.adNetwork.videoSeconds = 1;
    options.adNetwork.closeAfterSeconds = 0.3;
    Platform::VessaSdk::Start(options);
  }
  void TearDown() override {
    Platform::VessaSdk::Stop();
    Platform::AndroidActivity::Stop();
    Platform::MainLoopQueue::Clear();
    ResultsFixture::TearDown();
  }
  // The start-up scene with advertising; its videos have loaded.
  void StartWithAds(int coins) {
    StartUp({}, coins);
    Platform::GameObject::Create("AdsImplementation").AddComponent<AdsImplementation>();
    Sdk(30);
  }
  // Frames that also let the SDK's thread answer in between, as it does in a real run.
  void Sdk(int frames) {
    for (int i = 0; i < frames; ++i) {
      Platform::VessaSdk::WaitIdle();
      world->RunFrame(kFrame);
    }
  }
  bool SdkUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) Sdk(1);
    return done();
  }
  static bool VideoShowing() { return AdVideoOverlay::Instance() && AdVideoOverlay::Instance()->Showing(); }
};

TEST_F(MonetizationFlowTest, WinASongAndDoubleItsCoinsWithAWatchedVideo) {
  StartWithAds(0);
  Won({30000, 3, 99, 6});
  GoTo("LevelWon");
  ASSERT_TRUE(SdkUntil([&] { return levelWon.collectPopup->IsVisible(); }));
  ASSERT_TRUE(levelWon.btnDouble->gameObject().ActiveInHierarchy());
  Sdk(20);
  EXPECT_EQ(SavedFile()["coins"], 6);
  Tap(levelWon.btnDouble);
  ASSERT_TRUE(SdkUntil(&VideoShowing)) << "the video opens above the screen";
  EXPECT_EQ(save->GetCoins(), 6);
  ASSERT_TRUE(SdkUntil([] { return !VideoShowing(); }));
  ASSERT_TRUE(SdkUntil([&] { return save->GetCoins() == 12; }));
  EXPECT_FALSE(levelWon.collectPopup->IsVisible());
  EXPECT_EQ(SavedFile()["coins"], 12);
}

class MoreCoinsPopupTest : public MonetizationFlowTest {
 protected:
  void BuildPopup() {
    auto& canvas = UiKit::Canvas("HUD", 10);
    link = BuildMoreCoinsPopup(canvas.transform(), &popup);
    hides.clear();
    subscription = link.OnHide->Subscribe([this](bool canceled) { hides.push_back(canceled); });
    Sdk(2);
  }
  void AcceptAndWatch(bool closeEarly);
  std::string Message() const { return popup->txtMessage->Text(); }
  std::string AnimatorState() const { return popup->GetComponent<Platform::Animator>()->CurrentStateName(); }

  MoreCoinsPopupLink link;
  MoreCoinsPopupController* popup = nullptr;
  std::vector<bool> hides;
  Platform::Subscription subscription;
};

TEST_F(MoreCoinsPopupTest, ShowsTheVideoCoinsAndFocusesWhenShownAgain) {
  StartWithAds(5);
  BuildPopup();
  EXPECT_FALSE(link.IsVisible());
  link.Show();
  Sdk(30);
  EXPECT_TRUE(link.IsVisible());
  EXPECT_EQ(Message(), "Watch a video and get 10 coins");
  EXPECT_TRUE(popup->fadePanel->Enabled());
  link.Show();
  Sdk(1);
  EXPECT_EQ(AnimatorState(), "Focus");
  EXPECT_EQ(Message(), "Watch a video and get 10 coins");
  EXPECT_TRUE(hides.empty());
  // Hiding twice tells once.
  popup->Hide(true);
  popup->Hide(true);
  EXPECT_EQ(hides, std::vector<bool>{true});
  EXPECT_FALSE(popup->fadePanel->Enabled());
  // The back key closes it as declined.
  link.Show();
  Sdk(30);
  PressKey(Platform::KeyCode::Escape);
  EXPECT_EQ(hides, (std::vector<bool>{true, true}));
  EXPECT_EQ(save->GetCoins(), 5);
}

// Opens the popup, accepts, and watches the video to its end or closes it as soon as it can.
void MoreCoinsPopupTest::AcceptAndWatch(bool closeEarly) {
  StartWithAds(5);
  BuildPopup();
  link.Show();
  Sdk(30);
  popup->OnAccept();
  ASSERT_TRUE(SdkUntil(&VideoShowing));
  // The back key belongs to the video while it runs: the popup stays open for its outcome.
  PressKey(Platform::KeyCode::Escape);
  EXPECT_TRUE(link.IsVisible());
  if (closeEarly) {
    ASSERT_TRUE(SdkUntil([] { return AdVideoOverlay::Instance()->CloseButtonShown(); }));
    AdVideoOverlay::Instance()->Close();
  }
  ASSERT_TRUE(SdkUntil([&] { return !link.IsVisible(); }));
  Sdk(10);
}

TEST_F(MoreCoinsPopupTest, AWatchedVideoPaysItsCoinsOnce) {
  AcceptAndWatch(false);
  EXPECT_EQ(hides, std::vector<bool>{false});
  EXPECT_EQ(save->GetCoins(), 15);
  EXPECT_EQ(SavedFile()["coins"], 15);
}

TEST_F(MoreCoinsPopupTest, AVideoClosedEarlyPaysNothing) {
  AcceptAndWatch(true);
  EXPECT_EQ(hides, std::vector<bool>{true});
  EXPECT_EQ(save->GetCoins(), 5);
}

}  // namespace
}  // namespace Kovo::Testing
