// Remote values on the desktop against a loopback HTTP server: a good answer becomes the active values
// and the next start's cache; garbage, an error page, a time-out and an answer after the time-out keep
// the defaults (or the cached values). The listener hears the fetch's events on the SDK's thread.
#include <filesystem>
#include <fstream>

#include "platform/android/java_class.h"
#include "platform/android/java_util.h"
#include "tests/platform/net/loopback_server.h"
#include "tests/platform/vessa/sdk_fixture.h"

namespace Platform {
namespace {

using KovoTest::RecordingListener;

// Most tests here put an answer on the loopback server, start the SDK against its address, wait
// until the listener has heard the fetch end, and then read values through the facade's typed
// getters. The listener's calls show which values were active and in what order things happened.
// The cache file in the test's folder carries values from one start to the next, so the SDK is
// stopped before it is started again on the same folder.
constexpr const char* kClass = "com.orbelin.vessa.remoteconfig.RemoteConfigFacade";

class RemoteConfigStandInTest : public KovoTest::SdkFixture {
 protected:
  // Starts the SDK against `url` and initialises remote configuration with two defaults.
  std::shared_ptr<RecordingListener> Init(const std::string& url, double timeout = 1) {
    StartSdk({.remoteConfigUrl = url, .remoteConfigTimeoutSeconds = timeout});
    auto listener = std::make_shared<RecordingListener>("com.orbelin.vessa.remoteconfig.RemoteConfigCallback");
    // The defaults are all texts, even the number and the switch; the typed getters convert them
    // when they are read.
    auto defaults = std::make_shared<JavaHashMap>();
    defaults->Call("put", {JavaValue("check_vessa"), JavaValue("kovo2_local_value")});
    defaults->Call("put", {JavaValue("tutorial_speed"), JavaValue("3")});
    defaults->Call("put", {JavaValue("daily_notification"), JavaValue("false")});
    JavaClass(kClass).CallStatic("Init", {JavaValue(Activity()), JavaValue(false), JavaValue(std::static_pointer_cast<JavaObject>(listener)),
                                          JavaValue(std::static_pointer_cast<JavaObject>(defaults))});
    return listener;
  }
  // Matches only the start of the call, so a failed fetch counts as finished too. Otherwise the
  // tests of bad answers would wait in vain.
  bool Finished(const RecordingListener& l) const {
    for (const auto& c : l.Calls())
      if (c.starts_with("onFinishFetch")) return true;
    return false;
  }
  std::string String(const std::string& key) { return JavaClass(kClass).CallStatic("GetStringValue", {JavaValue(key)}).AsString(); }
  std::int64_t Long(const std::string& key) { return JavaClass(kClass).CallStatic("GetLongValue", {JavaValue(key)}).AsLong(); }
  bool Bool(const std::string& key) { return JavaClass(kClass).CallStatic("GetBooleanValue", {JavaValue(key)}).AsBoolean(); }
  std::string CachePath() const { return (dir / "sdk" / "remote_config.json").string(); }

  KovoTest::LoopbackServer server;
};

TEST_F(RemoteConfigStandInTest, AGoodAnswerBecomesTheActiveValuesAndTheNextStartsCache) {
  // The values are a text, a whole number, a boolean and a fraction, and "extra_key" has no
  // default, so the answer can add keys as well as replace them.
  server.Serve("/config", KovoTest::Body(R"({"check_vessa": "from the server", "tutorial_speed": 5, "daily_notification": true,
                                            "extra_key": 1.5})"));
  auto listener = Init(server.Url("/config"));
  // Until the answer is in, the defaults answer.
  EXPECT_EQ(String("check_vessa"), "kovo2_local_value");
  ASSERT_TRUE(RunUntil([&] { return Finished(*listener); }));
  // The first event carries true while the defaults are active, and the one after the answer
  // carries false.
  EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"onRemoteValuesUpdated(true)", "onStartToFetch()",
                                                         "onRemoteValuesUpdated(false)", "onFinishFetch(true)"}));
  EXPECT_TRUE(listener->AllOffTheMainThread());
  EXPECT_EQ(String("check_vessa"), "from the server");
  EXPECT_EQ(Long("tutorial_speed"), 5);
  EXPECT_TRUE(Bool("daily_notification"));
  EXPECT_EQ(String("extra_key"), "1.5");
  EXPECT_TRUE(std::filesystem::exists(CachePath()));

  // The next start finds the server gone: the cached values are active from the start.
  VessaSdk::Stop();
  // The server goes only after the SDK has stopped, and the next start is given a port on which
  // nothing listens, so no new answer can come.
  server.Stop();
  auto next = Init("http://127.0.0.1:" + std::to_string(KovoTest::ClosedPort()) + "/config");
  // Init has just passed the same defaults again, so this text can only come from the cache:
  // cached values go before defaults.
  EXPECT_EQ(String("check_vessa"), "from the server");
  ASSERT_TRUE(RunUntil([&] { return Finished(*next); }));
  // The first event already carries false because the cache is active. The failed fetch brings no
  // second update and leaves the cached values in place.
  EXPECT_EQ(next->Calls(), (std::vector<std::string>{"onRemoteValuesUpdated(false)", "onStartToFetch()", "onFinishFetch(false)"}));
  EXPECT_EQ(Long("tutorial_speed"), 5);
}

TEST_F(RemoteConfigStandInTest, BadAnswersKeepTheDefaults) {
  // Each case fails in its own way. The server error has a well-formed body with the right key, so
  // its status alone must be enough to refuse it, and the nested value sits in an otherwise good
  // object.
  const struct {
    const char* name;
    KovoTest::Reply reply;
  } cases[] = {
      {"garbage", KovoTest::Body("{\"check_vessa\": \"half")},
      {"not an object", KovoTest::Body("[\"check_vessa\", \"x\"]")},
      {"a nested value", KovoTest::Body(R"({"check_vessa": {"inner": 1}})")},
      {"an error page", KovoTest::Status(404, "<html><body>Not found</body></html>")},
      {"a server error", KovoTest::Status(500, R"({"check_vessa": "from an error page"})")},
      {"bytes that are not UTF-8", KovoTest::Body("{\"check_vessa\": \"\xff\xfe\"}")},
  };
  // The cases share one folder, so a cache written by one would be active in the next. That is why
  // each checks that no cache file exists and stops the SDK before the following start.
  for (const auto& c : cases) {
    server.Serve("/config", c.reply);
    auto listener = Init(server.Url("/config"));
    ASSERT_TRUE(RunUntil([&] { return Finished(*listener); })) << c.name;
    EXPECT_EQ(listener->Calls().back(), "onFinishFetch(false)") << c.name;
    EXPECT_EQ(String("check_vessa"), "kovo2_local_value") << c.name;
    EXPECT_FALSE(std::filesystem::exists(CachePath())) << c.name;
    VessaSdk::Stop();
  }
}

TEST_F(RemoteConfigStandInTest, ALateAnswerKeepsTheDefaultsEvenWhenItArrives) {
  // The server answers after 2.5 seconds and the fetch may take 1, which leaves room to tell the
  // two apart on a slow machine.
  server.Serve("/config", KovoTest::Slow(R"({"check_vessa": "too late"})", 2.5));
  const auto start = std::chrono::steady_clock::now();
  auto listener = Init(server.Url("/config"), 1);
  ASSERT_TRUE(RunUntil([&] { return Finished(*listener); }));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(took, 2.4);  // the time-out, not the server, ended the fetch
  EXPECT_EQ(listener->Calls().back(), "onFinishFetch(false)");
  // Past the moment the server would have answered, nothing has changed.
  RunUntil([] { return false; }, 2.0);
  // The fetch ended after about 1 second and 2 more have passed, so the answer due at 2.5 has had
  // its chance to arrive.
  EXPECT_EQ(String("check_vessa"), "kovo2_local_value");
  // The three are the update with the defaults, the start and the failed finish. A fourth would
  // mean that the late answer was taken up.
  EXPECT_EQ(listener->Calls().size(), 3u);
}

TEST_F(RemoteConfigStandInTest, WithoutAnAddressTheDefaultsStayAndTheFetchEndsAtOnce) {
  auto listener = Init("");
  Settle();
  EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"onRemoteValuesUpdated(true)", "onStartToFetch()", "onFinishFetch(false)"}));
  EXPECT_EQ(String("tutorial_speed"), "3");
  EXPECT_EQ(server.Requests().size(), 0u);
}

TEST_F(RemoteConfigStandInTest, ADamagedCacheIsIgnored) {
  // The SDK has not started yet, so the test makes the folder itself.
  std::filesystem::create_directories(dir / "sdk");
  // The temporary stream closes at the end of this statement, so the cut-off text is on disk
  // before Init reads it.
  std::ofstream(CachePath()) << "{\"values\": [1, 2";
  auto listener = Init("");
  Settle();
  // True here means that the defaults are active; a cache that had been accepted would give false.
  EXPECT_EQ(listener->Calls().front(), "onRemoteValuesUpdated(true)");
  EXPECT_EQ(String("check_vessa"), "kovo2_local_value");
}

TEST_F(RemoteConfigStandInTest, TypedReadsFollowTheServicesRules) {
  server.Serve("/config", KovoTest::Body(R"({"t1": "TRUE", "t2": "1", "t3": "yes", "t4": "On", "f1": "false", "f2": "no",
      "f3": "2", "n1": "-42", "n2": "12abc", "n3": "99999999999999999999", "n4": " 7"})"));
  auto listener = Init(server.Url("/config"));
  ASSERT_TRUE(RunUntil([&] { return Finished(*listener); }));
  // Upper and lower case make no difference: "TRUE" and "On" count as true, like "1" and "yes".
  for (const char* key : {"t1", "t2", "t3", "t4"}) EXPECT_TRUE(Bool(key)) << key;
  // Whatever is not one of the true words is false, even "2", and so is a key that nobody has set.
  for (const char* key : {"f1", "f2", "f3", "unknown"}) EXPECT_FALSE(Bool(key)) << key;
  EXPECT_EQ(Long("n1"), -42);
  // The whole text must be a number that fits 64 bits. "12abc" does not give 12, the twenty nines
  // are not cut to the largest value, and the space before 7 is not skipped: each reads as 0.
  for (const char* key : {"n2", "n3", "n4", "unknown"}) EXPECT_EQ(Long(key), 0) << key;
  EXPECT_EQ(String("unknown"), "");
}

TEST_F(RemoteConfigStandInTest, InitChecksItsArguments) {
  StartSdk({});
  JavaClass remote(kClass);
  auto listener = std::make_shared<RecordingListener>("l");
  // Gives the Java class of the exception that the call raised, or an empty text when it raised
  // none, so a call that wrongly succeeds fails the comparison.
  auto raised = [](auto&& call) {
    try {
      call();
    } catch (const JavaException& e) {
      return e.JavaClass();
    }
    return std::string();
  };
  // The first argument, the activity, is null; the others are good.
  EXPECT_EQ(raised([&] { remote.CallStatic("Init", {JavaValue(), JavaValue(false), JavaValue(std::static_pointer_cast<JavaObject>(listener)),
                                                    JavaValue(std::static_pointer_cast<JavaObject>(std::make_shared<JavaHashMap>()))}); }),
            "java.lang.NullPointerException");
  // The listener stands where the map belongs. It is a Java object, so the call finds its method
  // and fails only on the cast.
  EXPECT_EQ(raised([&] { remote.CallStatic("Init", {JavaValue(Activity()), JavaValue(false), JavaValue(std::static_pointer_cast<JavaObject>(listener)),
                                                    JavaValue(std::static_pointer_cast<JavaObject>(listener))}); }),
            "java.lang.ClassCastException");
  // No form of the method takes zero arguments, so the lookup itself fails.
  EXPECT_EQ(raised([&] { remote.CallStatic("GetStringValue", {}); }), "java.lang.NoSuchMethodError");
}

}  // namespace
}  // namespace Platform
