// AdsImplementation over the SDK: both rewarded formats are asked for at start and again after each closes,
// a show's outcome reaches the caller on the main loop a frame after the SDK answered, and over the desktop's
// ad network every branch (watched, closed early, no fill) ends in exactly one of the two actions.
#include <gtest/gtest.h>

#include "monetization/ads_implementation.h"
#include "platform/android/files/java_object.h"
#include "platform/vessa/ad_video_overlay.h"
#include "services/ads_facade.h"
#include "tests/services/recording_sdk.h"
#include "tests/services/services_fixture.h"

namespace Kovo::Testing {
namespace {

using Platform::JavaValue;
using VessaCore::AdsFacade;

constexpr const char* kVideo = "Rewarded_Mediation_Aug2020";
constexpr const char* kInter = "InterstitialRewarded";

class AdsImplementationTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    Platform::BuildSettings::Set("adPlacementRewarded", kVideo);
    Platform::BuildSettings::Set("adPlacementRewardedInterstitial", kInter);
    Platform::BuildSettings::Set("adPlacementBanner", "Banner_Mediation_Aug2020_Bottom");
  }
  // A run over the desktop's ad network with these settings ("fill=1,video=0.5").
  void RunWithNetwork(std::string_view list) {
    Platform::VessaSdk::Options options;
    options.adNetwork.loadSeconds = 0.1;
    options.adNetwork.videoSeconds = 0.5;
    options.adNetwork.closeAfterSeconds = 0.2;
    std::string error;
    ASSERT_TRUE(options.adNetwork.ApplyList(list, error)) << error;
    StartRun(options);
    ads = &Platform::GameObject::Create("AdsImplementation").AddComponent<AdsImplementation>();
    Settle(20);  // started: both formats have loaded (or failed)
  }
  // A run whose advertising SDK class is scripted instead (replacing the desktop's network).
  void RunWithScriptedSdk() {
    StartRun();
    sdk = std::make_unique<KovoTest::RecordingSdkClass>(
        AdsFacade::kClassName, std::vector<std::string>{"Init", "LoadRewarded", "LoadRewardedInter", "ShowRewarded",
                                                        "ShowRewardedInter", "IsRewardedInterLoaded", "HideBanner"});
    ads = &Platform::GameObject::Create("AdsImplementation").AddComponent<AdsImplementation>();
    Settle();
  }
  // Shows a video; `earned` / `cancelled` count the actions that ran.
  void Show(bool inter = false) {
    auto onEarned = [this] { ++earned; };
    auto onCancelled = [this] { ++cancelled; };
    if (inter) ads->ShowRewardedInter(onEarned, onCancelled);
    else ads->ShowRewarded(onEarned, onCancelled);
  }
  bool VideoShowing() { return Platform::AdVideoOverlay::Instance() && Platform::AdVideoOverlay::Instance()->Showing(); }

  AdsImplementation* ads = nullptr;
  std::unique_ptr<KovoTest::RecordingSdkClass> sdk;
  int earned = 0, cancelled = 0;
};

TEST_F(AdsImplementationTest, StartsTheSdkAndAsksForBothFormatsAndIsTheGamesAdvertising) {
  RunWithScriptedSdk();
  const auto calls = sdk->Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], "Init(android.app.Activity, false, com.orbelin.vessa.ads.AdsFacadeEvents)");
  EXPECT_EQ(calls[1], "LoadRewarded(\"Rewarded_Mediation_Aug2020\", com.orbelin.vessa.ads.AdCallbackLoad)");
  EXPECT_EQ(calls[2], "LoadRewardedInter(\"InterstitialRewarded\", com.orbelin.vessa.ads.AdCallbackLoad)");
  EXPECT_EQ(AdsConnection::Get(), ads);
  // A duplicate that comes with a later scene removes itself.
  auto& second = Platform::GameObject::Create("AdsImplementation").AddComponent<AdsImplementation>();
  Settle();
  EXPECT_EQ(AdsImplementation::Instance(), ads);
  EXPECT_EQ(AdsConnection::Get(), ads);
  (void)second;
  EXPECT_EQ(sdk->Calls().size(), 3u);
}

TEST_F(AdsImplementationTest, AClosedFormatIsAskedForAgainAndOnlyThatOne) {
  RunWithScriptedSdk();
  struct Case {
    const char* closed;
    std::vector<std::string> loads;
  };
  const Case cases[] = {
      {kVideo, {"LoadRewarded(\"Rewarded_Mediation_Aug2020\", com.orbelin.vessa.ads.AdCallbackLoad)"}},
      {kInter, {"LoadRewardedInter(\"InterstitialRewarded\", com.orbelin.vessa.ads.AdCallbackLoad)"}},
      {"Banner_Mediation_Aug2020_Bottom", {}},
  };
  for (const Case& c : cases) {
    sdk->ClearCalls();
    AdsFacade::Instance().events->Call("onAdClosed", {JavaValue(c.closed)});
    AdsFacade::Instance().events->Call("onAdOpened", {JavaValue(c.closed)});
    AdsFacade::Instance().events->Call("onAdFailedToLoad", {JavaValue(c.closed), JavaValue("No fill")});
    Settle();
    EXPECT_EQ(sdk->Calls(), c.loads) << c.closed;
  }
}

TEST_F(AdsImplementationTest, TheOutcomeRunsAFrameAfterItReachesTheMainLoop) {
  RunWithScriptedSdk();
  for (const char* outcome : {"OnRewardedEarned", "OnRewardedDeclined"}) {
    earned = cancelled = 0;
    // The SDK answers at once, inside the show call, as a real one may from any thread.
    sdk->Script("ShowRewarded", [outcome](Platform::JavaArgs args) {
      args[1].AsObject()->Call(outcome);
      return JavaValue();
    });
    Show();
    EXPECT_EQ(earned + cancelled, 0) << outcome << ": never inside the show call";
    world->RunFrame(1.0 / 60);  // the answer reaches the main loop; the routine starts
    EXPECT_EQ(earned + cancelled, 0) << outcome << ": not in the frame the answer arrives";
    world->RunFrame(1.0 / 60);
    EXPECT_EQ(earned, outcome == std::string("OnRewardedEarned") ? 1 : 0) << outcome;
    EXPECT_EQ(cancelled, outcome == std::string("OnRewardedDeclined") ? 1 : 0) << outcome;
    Settle();
    EXPECT_EQ(earned + cancelled, 1) << outcome << ": exactly once";
  }
  // An SDK that never answers runs neither.
  sdk->Script("ShowRewarded", [](Platform::JavaArgs) { return JavaValue(); });
  earned = cancelled = 0;
  Show();
  Settle(10);
  EXPECT_EQ(earned + cancelled, 0);
}

TEST_F(AdsImplementationTest, AnAnswerAfterTheComponentWentRunsNothing) {
  RunWithScriptedSdk();
  std::shared_ptr<Platform::JavaObject> listener;
  sdk->Script("ShowRewarded", [&listener](Platform::JavaArgs args) {
    listener = args[1].AsObject();
    return JavaValue();
  });
  Show();
  Platform::GameObject::Destroy(&ads->gameObject());
  Settle();
  ASSERT_NE(listener, nullptr);
  listener->Call("OnRewardedEarned");
  Settle();
  EXPECT_EQ(earned + cancelled, 0);
  EXPECT_FALSE(AdsConnection::IsConnected());
}

TEST_F(AdsImplementationTest, InterstitialsAreNotShownAndTheFlowGoesOnAtOnce) {
  RunWithScriptedSdk();
  int went = 0;
  ads->ShowInterstitial([&] { ++went; });
  EXPECT_EQ(went, 1);
  for (float timeOut : {0.0f, 5.0f, -1.0f}) ads->LoadAndShowInterstitialFirstLoading([&] { ++went; }, timeOut);
  EXPECT_EQ(went, 4);
  sdk->ClearCalls();
  ads->LoadInterstitial();
  ads->ShowBanner();
  ads->HideBanner();
  EXPECT_EQ(sdk->Calls(), std::vector<std::string>{"HideBanner(\"Banner_Mediation_Aug2020_Bottom\", false)"});
}

TEST_F(AdsImplementationTest, OverTheDesktopNetworkEachBranchEndsInOneAction) {
  struct Case {
    std::string_view network;
    bool closeEarly;
    int earned, cancelled;
    bool videoShown;
  };
  const Case cases[] = {
      {"fill=1", false, 1, 0, true},             // watched to the end
      {"fill=1", true, 0, 1, true},              // closed early
      {"fill=0", false, 0, 1, false},            // no fill
      {"fill=1,fail=load", false, 0, 1, false},  // the load failed
      {"fill=1,fail=show", false, 0, 1, false},  // the show failed
  };
  for (const Case& c : cases) {
    RunWithNetwork(c.network);
    earned = cancelled = 0;
    Show();
    bool shown = false;
    for (int i = 0; i < 120 && earned + cancelled == 0; ++i) {
      Frame();
      shown = shown || VideoShowing();
      if (c.closeEarly && VideoShowing() && Platform::AdVideoOverlay::Instance()->CloseButtonShown())
        Platform::AdVideoOverlay::Instance()->Close();
    }
    Settle();
    EXPECT_EQ(shown, c.videoShown) << c.network;
    EXPECT_EQ(earned, c.earned) << c.network << (c.closeEarly ? " closed early" : "");
    EXPECT_EQ(cancelled, c.cancelled) << c.network << (c.closeEarly ? " closed early" : "");
  }
}

TEST_F(AdsImplementationTest, AWatchedVideoIsFollowedByANewOneAndTheInterstitialAnswersOnTheMainLoop) {
  RunWithNetwork("fill=1");
  std::optional<bool> loaded;
  ads->IsRewardedInterLoaded([&](bool answer) { loaded = answer; });
  EXPECT_FALSE(loaded.has_value());
  Settle();
  EXPECT_EQ(loaded, true);

  for (int round = 0; round < 2; ++round) {
    earned = cancelled = 0;
    Show();
    ASSERT_TRUE(RunUntil([&] { return earned + cancelled > 0; })) << round;
    EXPECT_EQ(earned, 1) << round << ": the closed video was replaced by a new one";
    Settle(20);
  }
}

}  // namespace
}  // namespace Kovo::Testing
