// The desktop ad network: loads answer after their time, fill at the fill rate or fail when forced; a
// show opens the house advert above the game and answers earned when watched to the end, declined when
// closed early, when nothing was loaded or when showing is forced to fail; every answer comes on the SDK's
// thread.
#include <algorithm>

#include "platform/android/java_class.h"
#include "platform/input/input_event.h"
#include "platform/ui/label.h"
#include "platform/vessa/records/ad_network_settings.h"
#include "platform/vessa/ad_video_overlay.h"
#include "tests/platform/vessa/sdk_fixture.h"

namespace Platform {
namespace {

using KovoTest::RecordingListener;

// The Java class on which Call makes its static calls. The fixture reaches the ad network through
// it alone, by method name, as a game would through JNI.
constexpr const char* kClass = "com.orbelin.vessa.ads.AdsFacade";
// The placement that Request passes with each call. It comes back in the event texts, as in
// "onAdLoaded(rewarded)".
constexpr const char* kVideo = "rewarded";

// Each test calls Start, then sends requests that each get their own callback recorder, while one
// shared recorder collects the SDK's events. Time passes only through frames, so a test picks the
// moment it looks at.
class AdsStandInTest : public KovoTest::SdkFixture {
 protected:
  // Applies the list on top of short times: a load takes 0.25 s, a video 2 s, and closing is
  // possible after 1 s. The waits in the tests are chosen around these three numbers, so change
  // them together. May be called several times in one test.
  void Start(std::string_view list) {
    AdNetworkSettings settings;
    settings.loadSeconds = 0.25;
    settings.videoSeconds = 2;
    settings.closeAfterSeconds = 1;
    std::string error;
    ASSERT_TRUE(settings.ApplyList(list, error)) << error;
    StartSdk({.adNetwork = settings});
    // A fresh recorder for each start, so a loop over cases doesn't see the events of the case
    // before.
    events = std::make_shared<RecordingListener>("com.orbelin.vessa.ads.AdsFacadeEvents");
    Call("Init", {JavaValue(Activity()), JavaValue(true), JavaValue(std::static_pointer_cast<JavaObject>(events))});
    Settle();
  }
  void Call(const char* method, std::initializer_list<JavaValue> args) { JavaClass(kClass).CallStatic(method, args); }
  // Returns the recorder at once, normally before the answer is in; the caller runs Frames or
  // Settle before reading its calls.
  std::shared_ptr<RecordingListener> Request(const char* method, const char* interfaceName) {
    auto callback = std::make_shared<RecordingListener>(interfaceName);
    Call(method, {JavaValue(kVideo), JavaValue(std::static_pointer_cast<JavaObject>(callback))});
    return callback;
  }
  std::shared_ptr<RecordingListener> Load() { return Request("LoadRewarded", "com.orbelin.vessa.ads.AdCallbackLoad"); }
  std::shared_ptr<RecordingListener> Show() { return Request("ShowRewarded", "com.orbelin.vessa.ads.AdCallbackShow"); }
  // Adding 0.5 before the cast rounds to the nearest frame, so a product just below a whole number
  // doesn't lose one: 0.4 s gives 24 frames. Settle follows because answers arrive on another
  // thread.
  void Frames(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    Settle();
  }
  // 0.4 s is past the 0.25 s a load takes. Needs a Start whose list lets the load fill.
  void LoadAndWait() {
    auto load = Load();
    Frames(0.4);
    ASSERT_EQ(load->Calls(), std::vector<std::string>{"OnAdLoaded()"});
  }
  // Edits a copy, so the recorder keeps its full list. Start must have delivered the init event
  // first, since the first entry is dropped unchecked.
  std::vector<std::string> EventsAfterInit() {
    auto calls = events->Calls();
    calls.erase(calls.begin());  // onSdkInit
    return calls;
  }
  AdVideoOverlay& Overlay() {
    EXPECT_NE(AdVideoOverlay::Instance(), nullptr);
    return *AdVideoOverlay::Instance();
  }
  std::shared_ptr<RecordingListener> events;
};

// The empty list shows the defaults: fill 1, load 1.5, video 15, close 5, no failure. Rejected
// rows expect exactly these again, so in "fill=0.5,load=nan" the valid fill must not stick either.
// A trailing comma is accepted.
TEST(AdNetworkSettingsTest, ListsChangeTheNamedFieldsAndRejectBadOnesWhole) {
  struct Case {
    std::string_view list;
    bool accepted;
    double fill, load, video, close;
    AdNetworkSettings::Failure failure;
  };
  using F = AdNetworkSettings::Failure;
  const Case cases[] = {
      {"", true, 1, 1.5, 15, 5, F::None},
      {"fill=0.25,load=3", true, 0.25, 3, 15, 5, F::None},
      {"video=30,close=0,fail=show", true, 1, 1.5, 30, 0, F::Show},
      {"fail=load,", true, 1, 1.5, 15, 5, F::Load},
      {"fill=2", false, 1, 1.5, 15, 5, F::None},
      {"fill=0.5,load=nan", false, 1, 1.5, 15, 5, F::None},
      {"load=-1", false, 1, 1.5, 15, 5, F::None},
      {"fail=sometimes", false, 1, 1.5, 15, 5, F::None},
      {"speed=1", false, 1, 1.5, 15, 5, F::None},
      {"fill", false, 1, 1.5, 15, 5, F::None},
  };
  for (const Case& c : cases) {
    AdNetworkSettings s;
    std::string error;
    EXPECT_EQ(s.ApplyList(c.list, error), c.accepted) << c.list;
    // An error text is given exactly when the list is refused.
    EXPECT_EQ(error.empty(), c.accepted) << c.list << ": " << error;
    EXPECT_EQ(s.fillRate, c.fill) << c.list;
    EXPECT_EQ(s.loadSeconds, c.load) << c.list;
    EXPECT_EQ(s.videoSeconds, c.video) << c.list;
    EXPECT_EQ(s.closeAfterSeconds, c.close) << c.list;
    EXPECT_EQ(s.failure, c.failure) << c.list;
  }
}

TEST_F(AdsStandInTest, ALoadAnswersAfterItsTimeFilledOrNot) {
  struct Case {
    std::string_view list;
    std::string loadAnswer;
    std::string event;
  };
  // The last row fills at rate 1 and still fails: a forced failure wins over the fill rate, and
  // its event gives a different reason.
  const Case cases[] = {
      {"fill=1", "OnAdLoaded()", "onAdLoaded(rewarded)"},
      {"fill=0", "OnAdFailedToLoad()", "onAdFailedToLoad(rewarded, No fill)"},
      {"fill=1,fail=load", "OnAdFailedToLoad()", "onAdFailedToLoad(rewarded, Network error)"},
  };
  for (const Case& c : cases) {
    Start(c.list);
    auto load = Load();
    // 0.1 s is short of the 0.25 s load time; the next 0.3 s bring the total to 0.4 s, past it.
    Frames(0.1);
    EXPECT_TRUE(load->Calls().empty()) << c.list << ": a load takes its time";
    Frames(0.3);
    EXPECT_EQ(load->Calls(), std::vector<std::string>{c.loadAnswer}) << c.list;
    EXPECT_EQ(EventsAfterInit(), std::vector<std::string>{c.event}) << c.list;
    EXPECT_TRUE(load->AllOffTheMainThread());
    EXPECT_TRUE(events->AllOffTheMainThread());
  }
}

TEST_F(AdsStandInTest, WatchingToTheEndEarnsTheRewardAndUsesTheAdUp) {
  Start("fill=1");
  LoadAndWait();
  auto show = Show();
  Settle();
  ASSERT_TRUE(Overlay().Showing());
  EXPECT_FALSE(Overlay().CloseButtonShown());
  // The back key does nothing before the close button shows.
  input->Script().PressKey(KeyCode::Escape);
  // The video's clock by the waits below: 0.5 s, before closing is possible at 1 s; 1.1 s, with
  // the button shown but no answer yet; 2.3 s, past the end at 2 s.
  Frames(0.5);
  EXPECT_TRUE(Overlay().Showing());
  Frames(0.6);
  EXPECT_TRUE(Overlay().CloseButtonShown());
  EXPECT_TRUE(show->Calls().empty());
  Frames(1.2);
  EXPECT_FALSE(Overlay().Showing());
  EXPECT_EQ(show->Calls(), (std::vector<std::string>{"OnRewardedEarned()", "OnContinueWithFlow()"}));
  EXPECT_EQ(EventsAfterInit(), (std::vector<std::string>{"onAdLoaded(rewarded)", "onAdOpened(rewarded)", "onAdVideoStarted(rewarded)",
                                                         "onRewardedEarned(rewarded)", "onAdClosed(rewarded)"}));
  EXPECT_TRUE(show->AllOffTheMainThread());

  // The ad was used up: showing again declines at once and opens nothing.
  auto again = Show();
  Settle();
  EXPECT_FALSE(Overlay().Showing());
  // Without a video there is no OnContinueWithFlow, unlike after one that was opened.
  EXPECT_EQ(again->Calls(), std::vector<std::string>{"OnRewardedDeclined()"});
}

TEST_F(AdsStandInTest, ClosingEarlyDeclines) {
  for (bool byBackKey : {false, true}) {
    Start("fill=1");
    LoadAndWait();
    auto show = Show();
    // 1.2 s lies between the close button at 1 s and the end at 2 s, so the reward isn't earned
    // yet.
    Frames(1.2);
    ASSERT_TRUE(Overlay().CloseButtonShown());
    if (byBackKey) input->Script().PressKey(KeyCode::Escape);
    else Overlay().Close();
    Settle();
    EXPECT_FALSE(Overlay().Showing());
    EXPECT_EQ(show->Calls(), (std::vector<std::string>{"OnRewardedDeclined()", "OnContinueWithFlow()"})) << byBackKey;
    const auto calls = events->Calls();
    // Only the last two events matter here; those before them belong to init, the load and the
    // opening.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"onRewardedDeclined(rewarded)", "onAdClosed(rewarded)"}));
  }
}

TEST_F(AdsStandInTest, NothingLoadedOrAForcedShowFailureDeclinesWithoutAVideo) {
  // The first list leaves nothing to show; the second fills the load and fails only at the show.
  // Both must give the same single answer.
  for (std::string_view list : {"fill=0", "fill=1,fail=show"}) {
    Start(list);
    auto load = Load();
    Frames(0.4);
    auto show = Show();
    Settle();
    EXPECT_EQ(show->Calls(), std::vector<std::string>{"OnRewardedDeclined()"}) << list;
    // The null check comes first because Overlay() dereferences the instance, which need not exist
    // if no video was opened.
    EXPECT_TRUE(AdVideoOverlay::Instance() == nullptr || !Overlay().Showing()) << list;
  }
}

TEST_F(AdsStandInTest, IsLoadedTellsWhetherThePlacementHasFilled) {
  Start("fill=1");
  auto before = Request("IsRewardedInterLoaded", "com.orbelin.vessa.ads.AdCallbackIsLoaded");
  Settle();
  EXPECT_EQ(before->Calls(), std::vector<std::string>{"result(false)"});
  LoadAndWait();
  auto after = Request("IsRewardedInterLoaded", "com.orbelin.vessa.ads.AdCallbackIsLoaded");
  Settle();
  EXPECT_EQ(after->Calls(), std::vector<std::string>{"result(true)"});
}

TEST_F(AdsStandInTest, TheVideoShowsTheInstalledAdvertAndCountsDown) {
  // The source is static and outlives the test's objects, so it is set before the show and reset
  // at the end to keep it out of other tests.
  AdVideoOverlay::SetAdvertSource([] { return HouseAdvert{"Sunset Drive", "Kovo", "Play it now", nullptr, 0}; });
  Start("fill=1");
  LoadAndWait();
  Show();
  Settle();
  ASSERT_TRUE(Overlay().Showing());
  EXPECT_EQ(Overlay().Headline(), "Sunset Drive");
  // Looks the label up anew on each call, so it reads the current text.
  auto countdown = [&] {
    return Overlay().VideoObject()->transform().Find("Countdown")->gameObject().GetComponent<Label>()->Text();
  };
  EXPECT_EQ(countdown(), "Reward in 2 s");
  Frames(1.2);
  // About 0.8 s are left and the label says 1, where cutting off the fraction would give 0.
  EXPECT_EQ(countdown(), "Reward in 1 s");
  AdVideoOverlay::SetAdvertSource(nullptr);
}

}  // namespace
}  // namespace Platform
