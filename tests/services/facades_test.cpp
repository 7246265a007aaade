// The service facades over scripted SDK classes: each typed call becomes the static SDK call of the same
// name with its arguments in order and boxed as Java would box them; the listeners log and raise their
// events when the SDK calls them by name; bridge errors reach the caller.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/android/android_activity.h"
#include "platform/android/task_thread.h"
#include "platform/core/application.h"
#include "platform/core/build_settings.h"
#include "platform/core/log.h"
#include "services/ads_facade.h"
#include "services/android_utils.h"
#include "services/facebook_facade.h"
#include "services/firebase_facade.h"
#include "services/gps_facade.h"
#include "services/remote_config_facade.h"
#include "services/service_ids.h"
#include "tests/common/fresh_test_dir.h"
#include "tests/services/recording_sdk.h"

namespace VessaCore {
namespace {

using KovoTest::RecordingSdkClass;
using Platform::JavaValue;

// The scripted SDK lives for the whole test program: the facades are made once per process, and the
// game-services facade calls the SDK the moment it is made.
struct Sdk {
  // The second argument lists the static methods this scripted class offers. A facade call to a
  // name left out fails with NoSuchMethodError, as BridgeErrorsReachTheCaller shows, so a newly
  // tested method has to be added here as well.
  RecordingSdkClass ads{AdsFacade::kClassName,
                        {"Init", "HideBanner", "LoadRewarded", "LoadRewardedInter", "ShowRewarded",
                         "ShowRewardedInter", "IsRewardedInterLoaded"}};
  RecordingSdkClass analytics{FirebaseFacade::kClassName,
                              {"Init", "LogLevelStart", "LogLevelEnded", "LogContent", "LogEarnCurrency",
                               "LogSpendCurrency", "LogPostScore", "LogUnlockAchievement", "LogTutorialBegin",
                               "LogTutorialEnd", "LogCustomEvent"}};
  RecordingSdkClass remoteConfig{RemoteConfigFacade::kClassName,
                                 {"Init", "GetStringValue", "GetBooleanValue", "GetLongValue"}};
  RecordingSdkClass gps{GPSFacade::kClassName,
                        {"Init", "SignIn", "UnlockAchievement", "ShowAchievements", "ShowLeaderboards",
                         "SendScoreToLeaderboard"}};
  RecordingSdkClass facebook{FacebookFacade::kClassName, {"Init", "ShareFacebookLink"}};
};
// Null until SdkEnvironment::SetUp has run, so it may be read inside test bodies but not while
// static objects are being initialised.
Sdk* sdk = nullptr;

// Googletest runs SetUp once before the first test and TearDown once after the last, which gives
// the scripted classes the same lifetime as the facades that call them.
class SdkEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The tests depend on these values: adsEnableTesting is the `true` in the expected ads Init
    // call, gameUrlToShare is the link handed to ShareFacebookLink, and the two social addresses
    // differ so that the liking test can tell which one was opened.
    Platform::BuildSettings::LoadFromText(R"({"adsEnableTesting": true, "gameUrlToShare": "https://store.example/kovo",
        "socialPageUrl": "https://social.example/kovo", "socialPageAppUrl": "fb://page/kovo"})", "test settings");
    // Several Init calls pass the current activity as their first argument, so it has to run
    // before any test reaches a facade.
    Platform::AndroidActivity::Start({.deviceDirectory = std::string(KOVO_BINARY_DIR) + "/test-data/services/facades-device"});
    // Kept on the heap so that its end is decided by TearDown and not by the order in which static
    // objects are destroyed.
    sdk = new Sdk;
  }
  void TearDown() override {
    // The activity stops while the scripted classes still exist; deleting them first would leave
    // it running without them.
    Platform::AndroidActivity::Stop();
    delete sdk;
  }
};
// The initialiser of this variable runs before main, so the environment is registered by the time
// the tests start. Googletest takes ownership of the object and deletes it, so nothing here may do
// so.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new SdkEnvironment);

// Log lines and actions in the order they happened, from any thread.
class Sequence {
 public:
  // The listener keeps a pointer to this object, so the object must stay where it is. The mutex
  // member sees to that by making the class impossible to copy or move.
  Sequence() {
    Platform::Log::SetEchoToStderr(false);
    Platform::Log::SetListener([this](Platform::LogLevel level, std::string_view line) {
      // Lines below Info are dropped so that the expected lists need not name them. The "log: "
      // prefix separates log lines from the items that tests add, which lets one list show which
      // of the two came first.
      if (level >= Platform::LogLevel::Info) Add("log: " + std::string(line));
    });
  }
  // Takes the listener off before the mutex and the list it writes to are gone.
  ~Sequence() { Platform::Log::SetListener(nullptr); }
  // Called by the tests' own actions and by the log listener. In the listener test both happen on
  // the SDK's thread, while the result is read on the test's thread.
  void Add(std::string item) {
    std::lock_guard lock(_mutex);
    _items.push_back(std::move(item));
  }
  // Returns a copy made under the lock, so the caller can compare it without holding the lock.
  std::vector<std::string> Items() const {
    std::lock_guard lock(_mutex);
    return _items;
  }

 private:
  // Mutable because Items is const and still has to lock it.
  mutable std::mutex _mutex;
  std::vector<std::string> _items;
};

// Runs the call and returns the Java class name of the exception it threw, or an empty string if
// it threw nothing. Only JavaException is caught; any other exception leaves this function and
// fails the test.
template <typename F>
std::string Raised(F&& call) {
  try {
    call();
  } catch (const Platform::JavaException& e) {
    return e.JavaClass();
  }
  return "";
}

// Runs one table row per facade call and compares the recorded SDK call as text, so the method
// name, the order of the arguments and their Java types are checked together.
TEST(FacadesTest, EachCallIsTheSdksStaticCallWithBoxedArgumentsInOrder) {
  struct Case {
    // The scripted class expected to receive the call; its record is cleared and read for this
    // row.
    RecordingSdkClass* sdkClass;
    std::function<void()> call;
    std::string expected;
  };
  // In the expected text an L marks a Java long, a d marks a double, strings are quoted and
  // objects appear as their class name. LogLevelStart(3) must therefore arrive as 3L and a
  // currency amount of 25 as 25d. The score 9000000000 does not fit in 32 bits, so it would come
  // out changed if it were narrowed on the way.
  const Case cases[] = {
      {&sdk->ads, [] { AdsFacade::Instance().Init(); },
       "Init(android.app.Activity, true, com.orbelin.vessa.ads.AdsFacadeEvents)"},
      {&sdk->ads, [] { AdsFacade::Instance().HideBanner("banner", true); }, "HideBanner(\"banner\", true)"},
      {&sdk->ads, [] { AdsFacade::Instance().LoadRewarded("rv", std::make_shared<AdCallbackLoad>([] {}, [] {})); },
       "LoadRewarded(\"rv\", com.orbelin.vessa.ads.AdCallbackLoad)"},
      {&sdk->ads, [] { AdsFacade::Instance().LoadRewardedInter("ri", std::make_shared<AdCallbackLoad>([] {}, [] {})); },
       "LoadRewardedInter(\"ri\", com.orbelin.vessa.ads.AdCallbackLoad)"},
      {&sdk->ads, [] { AdsFacade::Instance().ShowRewarded("rv", std::make_shared<AdCallbackShow>([] {})); },
       "ShowRewarded(\"rv\", com.orbelin.vessa.ads.AdCallbackShow)"},
      {&sdk->ads, [] { AdsFacade::Instance().ShowRewardedInter("ri", std::make_shared<AdCallbackShow>([] {})); },
       "ShowRewardedInter(\"ri\", com.orbelin.vessa.ads.AdCallbackShow)"},
      {&sdk->ads, [] { AdsFacade::Instance().IsRewardedInterLoaded("ri", std::make_shared<AdCallbackIsLoaded>([](bool) {})); },
       "IsRewardedInterLoaded(\"ri\", com.orbelin.vessa.ads.AdCallbackIsLoaded)"},
      {&sdk->analytics, [] { FirebaseFacade::Instance().Init(); }, "Init(android.app.Activity)"},
      {&sdk->analytics, [] { FirebaseFacade::Instance().LogLevelStart(3); }, "LogLevelStart(3L)"},
      {&sdk->analytics, [] { FirebaseFacade::Instance().LogLevelEnded(4); }, "LogLevelEnded(4L)"},
      {&sdk->analytics, [] { FirebaseFacade::Instance().LogContent("idClassicSong", "Feelings", "classic_song"); },
       "LogContent(\"idClassicSong\", \"Feelings\", \"classic_song\")"},
      {&sdk->analytics, [] { FirebaseFacade::Instance().LogEarnCurrency("coins", 25); }, "LogEarnCurrency(\"coins\", 25d)"},
      {&sdk->analytics, [] { FirebaseFacade::Instance().LogSpendCurrency("coins", 2.5); }, "LogSpendCurrency(\"coins\", 2.5d)"},
      {&sdk->analytics, [] { FirebaseFacade::Instance().LogPostScore(2, "player", 9000000000); },
       "LogPostScore(2L, \"player\", 9000000000L)"},
      {&sdk->analytics, [] { FirebaseFacade::Instance().LogUnlockAchievement("rookie"); }, "LogUnlockAchievement(\"rookie\")"},
      {&sdk->analytics, [] { FirebaseFacade::Instance().LogTutorialBegin(); }, "LogTutorialBegin()"},
      {&sdk->analytics, [] { FirebaseFacade::Instance().LogTutorialEnd(); }, "LogTutorialEnd()"},
      {&sdk->analytics, [] { FirebaseFacade::Instance().LogCustomEvent("Rate45"); }, "LogCustomEvent(\"Rate45\")"},
      {&sdk->analytics, [] { FirebaseFacade::Instance().LogCustomEvent("rewarded_inter_random", "show_rewarded_inter", "True"); },
       "LogCustomEvent(\"rewarded_inter_random\", \"show_rewarded_inter\", \"True\")"},
      {&sdk->remoteConfig, [] { RemoteConfigFacade::Instance().Init(); },
       "Init(android.app.Activity, false, com.orbelin.vessa.remoteconfig.RemoteConfigCallback, java.util.HashMap)"},
      {&sdk->gps, [] { GPSFacade::Instance().SignIn(); }, "SignIn()"},
      {&sdk->gps, [] { GPSFacade::Instance().UnlockAchievement("rock_star"); }, "UnlockAchievement(\"rock_star\")"},
      {&sdk->gps, [] { GPSFacade::Instance().ShowAchievements(); }, "ShowAchievements()"},
      {&sdk->gps, [] { GPSFacade::Instance().ShowLeaderboards(); }, "ShowLeaderboards()"},
      {&sdk->gps, [] { GPSFacade::Instance().SendScoreToLeaderboard("best", 120); }, "SendScoreToLeaderboard(\"best\", 120L)"},
      {&sdk->facebook, [] { FacebookFacade::Instance().Init(); },
       "Init(android.app.Activity, com.orbelin.vessa.facebook.FacebookCallback)"},
      {&sdk->facebook, [] { FacebookFacade::Instance().ShareGamePageLink(); },
       "ShareFacebookLink(\"https://store.example/kovo\")"},
  };
  (void)GPSFacade::Instance();  // its first read makes an Init call of its own
  for (const auto& c : cases) {
    // Clearing first means the one-element list below also proves that the facade made exactly one
    // SDK call for this row. Without it, calls of earlier rows and the Init of the game-services
    // facade would still be in the record.
    c.sdkClass->ClearCalls();
    c.call();
    EXPECT_EQ(c.sdkClass->Calls(), std::vector<std::string>{c.expected});
  }
}

// Looks inside the map that Init hands over, then scripts the SDK's answers to check how each
// typed getter converts them.
TEST(FacadesTest, RemoteConfigHandsTheSdkEveryDefaultAndReadsTypedValues) {
  sdk->remoteConfig.ClearCalls();
  RemoteConfigFacade::Instance().Init();
  auto args = sdk->remoteConfig.LastArguments();
  // An assertion that ends the test, because the next line reads the fourth argument by index.
  ASSERT_EQ(args.size(), 4u);
  auto defaults = args[3].AsObject();
  // Counts the whole map, so adding or removing a default means changing this number too.
  EXPECT_EQ(defaults->Call("size").AsInt(), 11);
  EXPECT_EQ(defaults->Call("get", {JavaValue("check_vessa")}).AsString(), "kovo2_local_value");
  // The defaults read here are strings even where the value looks like a number or a boolean: "3"
  // and "false".
  EXPECT_EQ(defaults->Call("get", {JavaValue("tutorial_speed")}).AsString(), "3");
  EXPECT_EQ(defaults->Call("get", {JavaValue("daily_notification")}).AsString(), "false");

  // The answer is built from the argument, so a correct result also proves that the key reached
  // the SDK unchanged.
  sdk->remoteConfig.Script("GetStringValue", [](Platform::JavaArgs a) { return JavaValue("value of " + a[0].AsString()); });
  sdk->remoteConfig.Script("GetBooleanValue", [](Platform::JavaArgs a) { return JavaValue(a[0].AsString() == "yes"); });
  // 1 << 33 is 8589934592, which needs more than 32 bits; cut to 32 bits it would read as 0.
  sdk->remoteConfig.Script("GetLongValue", [](Platform::JavaArgs) { return JavaValue(std::int64_t{1} << 33); });
  auto& facade = RemoteConfigFacade::Instance();
  EXPECT_EQ(facade.GetStringValue("tutorial_song"), "value of tutorial_song");
  EXPECT_TRUE(facade.GetBooleanValue("yes"));
  EXPECT_FALSE(facade.GetBooleanValue("no"));
  EXPECT_EQ(facade.GetLongValue("tutorial_speed"), std::int64_t{1} << 33);
  // An answer of the wrong type is the SDK's error, and reaches the caller.
  sdk->remoteConfig.Script("GetLongValue", [](Platform::JavaArgs) { return JavaValue("3"); });
  // The text "3" is not parsed into a number: a string where a long is expected is an error,
  // whatever it contains.
  EXPECT_EQ(Raised([&] { facade.GetLongValue("tutorial_speed"); }), "java.lang.ClassCastException");
}

// Goes through three failures in turn: no class under the name, a class without the method, and a
// method that throws. In each the exception must pass through the facade to its caller.
TEST(FacadesTest, BridgeErrorsReachTheCaller) {
  // An SDK class that is not there, and one without the method.
  Platform::JavaRuntime::Unregister(FacebookFacade::kClassName);
  // The class was unregistered just before, so this expects the facade to look it up at the time
  // of the call and not to rely on an earlier lookup.
  EXPECT_EQ(Raised([] { FacebookFacade::Instance().ShareGamePageLink(); }), "java.lang.ClassNotFoundException");
  // Registers the same name again with Init alone, so the class is found and only the share method
  // is missing.
  RecordingSdkClass partial(FacebookFacade::kClassName, {"Init"});
  EXPECT_EQ(Raised([] { FacebookFacade::Instance().ShareGamePageLink(); }), "java.lang.NoSuchMethodError");
  // Init succeeds on this same class, which shows that the error above came from the missing
  // method and not from the class.
  EXPECT_EQ(Raised([] { FacebookFacade::Instance().Init(); }), "");
  // An exception of the SDK itself.
  sdk->analytics.Script("LogTutorialEnd", [](Platform::JavaArgs) -> JavaValue {
    // Thrown inside the scripted method; the caller must see this same class name, not a wrapper
    // around it.
    throw Platform::JavaException("java.lang.IllegalStateException", "analytics not initialised");
  });
  EXPECT_EQ(Raised([] { FirebaseFacade::Instance().LogTutorialEnd(); }), "java.lang.IllegalStateException");
  // The scripted SDK is shared by the whole program, so the throwing script is replaced with an
  // empty one.
  sdk->analytics.Script("LogTutorialEnd", {});
  // Gives the shared SDK a Facebook class with both methods again, since the steps above left the
  // name with less.
  sdk->facebook = RecordingSdkClass(FacebookFacade::kClassName, {"Init", "ShareFacebookLink"});
}

// Calls the listeners by method name, the way the SDK does, and checks the full sequence of log
// lines and events.
TEST(FacadesTest, ListenersLogThenRaiseTheirEventsWhenTheSdkCallsThemByName) {
  Sequence seq;
  auto& ads = *AdsFacade::Instance().events;
  auto& remote = *RemoteConfigFacade::Instance().events;
  auto& gps = *GPSFacade::Instance().events;
  // Declared after seq and so destroyed before it. The listeners belong to facades that live as
  // long as the process, and a subscription that stayed behind would add to a Sequence that no
  // longer exists.
  Platform::SubscriptionBag subscriptions;
  // Some callbacks used below get no subscriber, such as onSdkFailedToInit and onConnected. For
  // those the expected list holds the log line alone.
  subscriptions += ads.onSdkInitEvent.Subscribe([&] { seq.Add("onSdkInitEvent"); });
  subscriptions += ads.onAdFailedToLoadEvent.Subscribe(
      [&](const std::string& id, const std::string& message) { seq.Add("onAdFailedToLoadEvent " + id + " " + message); });
  subscriptions += ads.onRewardedEarnedEvent.Subscribe([&](const std::string& id) { seq.Add("onRewardedEarnedEvent " + id); });
  subscriptions += remote.onRemoteValuesUpdatedEvent.Subscribe([&](bool d) { seq.Add(std::string("updated ") + (d ? "1" : "0")); });
  subscriptions += remote.onFinishFetchEvent.Subscribe([&](bool ok) { seq.Add(std::string("finished ") + (ok ? "1" : "0")); });
  subscriptions += gps.onFailedToConnectEvent.Subscribe([&](const std::string& m) { seq.Add("failed " + m); });

  {
    // The SDK calls back from its own thread, as on a device.
    Platform::TaskThread sdkThread("test-sdk");
    // The job captures local variables by reference, so it must have finished before this block
    // and the test body end.
    sdkThread.Post([&] {
      ads.Call("onSdkInit");
      ads.Call("onAdLoaded", {JavaValue("rv")});  // nobody listens: it only logs
      ads.Call("onAdFailedToLoad", {JavaValue("ri"), JavaValue("no fill")});
      ads.Call("onRewardedEarned", {JavaValue("rv")});
      ads.Call("onSdkFailedToInit", {JavaValue("offline")});
      remote.Call("onRemoteValuesUpdated", {JavaValue(true)});
      remote.Call("onStartToFetch");
      remote.Call("onFinishFetch", {JavaValue(false)});
      gps.Call("onConnected");
      gps.Call("onFailedToConnect", {JavaValue("signed out")});
      gps.Call("onDisconnected");
    });
    // Waits until the posted job is done; the items read below are complete only after that.
    sdkThread.WaitIdle();
  }
  // For each callback the log line stands before its event. No frame is run between the job and
  // this check, so the events have to be raised during the SDK's call and not put off to the main
  // loop.
  EXPECT_EQ(seq.Items(), (std::vector<std::string>{
                             "log: AdsFacadeEvents onSdkInit",
                             "onSdkInitEvent",
                             "log: AdsFacadeEvents onAdLoaded adId: rv",
                             "log: AdsFacadeEvents onAdFailedToLoad adId: ri msg: no fill",
                             "onAdFailedToLoadEvent ri no fill",
                             "log: AdsFacadeEvents onRewardedEarned adId: rv",
                             "onRewardedEarnedEvent rv",
                             "log: AdsFacadeEvents onSdkFailedToInit message: offline",
                             "log: RemoteConfigFacadeEvents onRemoteValuesUpdated areDefault:True",
                             "updated 1",
                             "log: RemoteConfigFacadeEvents onStartToFetchEvent ",
                             "log: RemoteConfigFacadeEvents onFinishFetch statusOk:False",
                             "finished 0",
                             "log: GPS Connected OK!",
                             "log: GPS onFailedToConnect with error: signed out",
                             "failed signed out",
                             "log: GPS Disconnected OK!",
                         }));
  // Names the interfaces lack are the bridge's error, on the SDK's side.
  EXPECT_EQ(Raised([&] { ads.Call("onAdClicked", {JavaValue("rv")}); }), "java.lang.NoSuchMethodError");
  // The Facebook listener takes no call above; this shows that it refuses unknown names in the
  // same way.
  EXPECT_EQ(Raised([&] { (*FacebookFacade::Instance().events).Call("onShared"); }), "java.lang.NoSuchMethodError");
}

// Creates the callback objects directly, without a facade, and checks where each one logs:
// AdCallbackLoad before its action, AdCallbackShow and AdCallbackIsLoaded after it.
TEST(FacadesTest, PerRequestProxiesRunTheirActionsAroundTheirLogLinesAsGiven) {
  Sequence seq;
  AdCallbackLoad load([&] { seq.Add("loaded"); }, [&] { seq.Add("failed"); });
  load.Call("OnAdLoaded");
  load.Call("OnAdFailedToLoad");
  // The constructor takes the actions as flow, earned, declined, while the calls below come as
  // earned, declined, flow. Actions stored in the wrong places would therefore show up in the
  // sequence.
  AdCallbackShow show([&] { seq.Add("flow"); }, [&] { seq.Add("earned"); }, [&] { seq.Add("declined"); });
  show.Call("OnRewardedEarned");
  show.Call("OnRewardedDeclined");
  show.Call("OnContinueWithFlow");
  // With one argument only the flow action is given, so OnRewardedEarned leaves a log line and
  // nothing else.
  AdCallbackShow flowOnly([&] { seq.Add("flow only"); });
  flowOnly.Call("OnRewardedEarned");  // the filled-in action does nothing
  flowOnly.Call("OnContinueWithFlow");
  AdCallbackIsLoaded isLoaded([&](bool loaded) { seq.Add(loaded ? "is loaded" : "not loaded"); });
  isLoaded.Call("result", {JavaValue(false)});
  isLoaded.Call("result", {JavaValue(true)});
  EXPECT_EQ(seq.Items(), (std::vector<std::string>{
                             "log: AdCallbackLoad OnAdLoaded", "loaded",
                             "log: AdCallbackLoad OnAdFailedToLoad", "failed",
                             "earned", "log: AdCallbackShow OnRewardedEarned",
                             "declined", "log: AdCallbackShow OnRewardedDeclined",
                             "flow", "log: AdCallbackShow OnContinueWithFlow",
                             "log: AdCallbackShow OnRewardedEarned",
                             "flow only", "log: AdCallbackShow OnContinueWithFlow",
                             "not loaded", "log: AdCallbackIsLoaded result: False",
                             "is loaded", "log: AdCallbackIsLoaded result: True",
                         }));
  // The string "false" is not turned into a boolean.
  EXPECT_EQ(Raised([&] { isLoaded.Call("result", {JavaValue("false")}); }), "java.lang.ClassCastException");
  // The number of arguments is part of finding the method: OnAdLoaded exists, but not with a
  // parameter.
  EXPECT_EQ(Raised([&] { load.Call("OnAdLoaded", {JavaValue(1)}); }), "java.lang.NoSuchMethodError");
}

// Presses like twice, without and then with the social app on the device, and records which
// address is opened.
TEST(FacadesTest, LikingOpensTheSocialAppWhenInstalledElseTheWebPage) {
  std::vector<std::string> opened;
  // Returning true reports the address as opened. The handler refers to a local list, so it is
  // removed before the test ends.
  Platform::Application::SetOpenURLHandler([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  auto& device = Platform::AndroidActivity::Current()->Device();
  // Another package is listed so that a device with some apps, but not the right one, still gets
  // the web page.
  device.SetInstalledPackages({"org.example.other"});
  FacebookFacade::Instance().OpenPageToLike();
  device.SetInstalledPackages({"org.example.other", "com.facebook.katana"});
  FacebookFacade::Instance().OpenPageToLike();
  // The device is shared with the other tests, so the packages are cleared; the last check below
  // relies on that too.
  device.SetInstalledPackages({});
  Platform::Application::SetOpenURLHandler(nullptr);
  // Two entries for two presses: each opened one address, with no second attempt at the other.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://social.example/kovo", "fb://page/kovo"}));
  EXPECT_TRUE(AndroidUtils::CheckPackageAppIsPresent("com.facebook.katana") == false);
}

TEST(FacadesTest, TheHashMapHoldsEveryPairInOrder) {
  // The key "b" comes twice. The pairs go in from first to last, so "3" replaces "2" and the map
  // ends with two entries, not three.
  auto map = AndroidUtils::GetJavaHashmap({{"b", "2"}, {"a", "1"}, {"b", "3"}});
  EXPECT_EQ(map->ClassName(), "java.util.HashMap");
  EXPECT_EQ(map->Call("size").AsInt(), 2);
  EXPECT_EQ(map->Call("get", {JavaValue("b")}).AsString(), "3");
  EXPECT_EQ(map->Call("get", {JavaValue("a")}).AsString(), "1");
  // A key that was never put in reads as a Java null, not as an empty string.
  EXPECT_TRUE(map->Call("get", {JavaValue("c")}).IsNull());
}

}  // namespace
}  // namespace VessaCore
