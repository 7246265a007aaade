// The SDK's analytics, sharing, permission and device-function classes on the desktop, called by name
// through the bridge as the game calls them, and the Android toast they show with.
#include <SDL.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/android/android_toast.h"
#include "platform/android/engine_messages.h"
#include "platform/android/java_class.h"
#include "platform/android/java_util.h"
#include "platform/device/file_drop_prompt.h"
#include "platform/ui/toast_overlay.h"
#include "tests/platform/vessa/sdk_fixture.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

// Calls the SDK's classes by their Java names and checks what comes out of them: lines in the
// analytics log, addresses to open, messages to the engine, files in the test's folder and toasts
// on the screen. The fixture starts the SDK and takes over the opening of addresses, so that they
// are recorded and no browser or mail program starts. Refused calls go through a helper that turns
// a JavaException into its class and message, and gives an empty text when nothing was raised;
// other exceptions pass through it and fail the test.
template <typename F>
std::string Raised(F&& call) {
  try {
    call();
  } catch (const JavaException& e) {
    return e.JavaClass() + ": " + e.what();
  }
  return "";
}

class SdkDeviceTest : public KovoTest::SdkFixture {
 protected:
  void SetUp() override {
    SdkFixture::SetUp();
    StartSdk({});
    // Returning true reports the address as opened, so the caller sees a success.
    Application::SetOpenURLHandler([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  JavaValue Device(const char* method, std::initializer_list<JavaValue> args = {}) {
    return JavaClass("com.orbelin.vessa.FacadeAndroidMethods").CallStatic(method, args);
  }
  // Flushes first, since events may still be waiting to be written. Each line must be a JSON
  // document of its own: parse throws on a broken one, which fails the test.
  std::vector<nlohmann::json> AnalyticsLines() {
    AnalyticsLog::Flush();
    std::vector<nlohmann::json> lines;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  std::vector<std::string> opened;
};

TEST_F(SdkDeviceTest, AnalyticsCallsBecomeEventsWithNamedParameters) {
  JavaClass analytics("com.orbelin.vessa.analytics.AnalyticsFacade");
  analytics.CallStatic("Init", {JavaValue(Activity())});
  // The C++ type of a value picks the Java parameter type: std::int64_t passes as a long, and the
  // last check of this test shows that std::int32_t does not.
  analytics.CallStatic("LogLevelStart", {JavaValue(std::int64_t{0})});
  analytics.CallStatic("LogContent", {JavaValue("idClassicSong"), JavaValue("Feelings"), JavaValue("classic_song")});
  analytics.CallStatic("LogEarnCurrency", {JavaValue("coins"), JavaValue(40.0)});
  analytics.CallStatic("LogPostScore", {JavaValue(std::int64_t{1}), JavaValue("player"), JavaValue(std::int64_t{5000})});
  analytics.CallStatic("LogCustomEvent", {JavaValue("Rate45")});
  // The same method with three arguments: the name and value of a parameter join the event, and
  // "True" stays a text.
  analytics.CallStatic("LogCustomEvent", {JavaValue("rewarded_inter_random"), JavaValue("show_rewarded_inter"), JavaValue("True")});
  analytics.CallStatic("LogTutorialEnd");
  const auto lines = AnalyticsLines();
  // Eight calls were made, but Init writes no event. The count must be right before the loop below
  // uses the index of a line to look into the expected events.
  ASSERT_EQ(lines.size(), 7u);
  // The parameters are compared as whole objects, so an extra one fails too. LogTutorialEnd has
  // none and must still write an empty object.
  const std::pair<const char*, nlohmann::json> expected[] = {
      {"LogLevelStart", {{"level", 0}}},
      {"LogContent", {{"id", "idClassicSong"}, {"name", "Feelings"}, {"type", "classic_song"}}},
      {"LogEarnCurrency", {{"currency", "coins"}, {"value", 40.0}}},
      {"LogPostScore", {{"level", 1}, {"character", "player"}, {"score", 5000}}},
      {"LogCustomEvent", {{"event", "Rate45"}}},
      {"LogCustomEvent", {{"event", "rewarded_inter_random"}, {"paramName", "show_rewarded_inter"}, {"paramValue", "True"}}},
      {"LogTutorialEnd", nlohmann::json::object()},
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["source"], "sdk");
    EXPECT_EQ(lines[i]["name"], expected[i].first);
    EXPECT_EQ(lines[i]["params"], expected[i].second) << expected[i].first;
  }
  EXPECT_NE(Raised([&] { analytics.CallStatic("LogLevelStart", {JavaValue(std::int32_t{1})}); }), "");  // an int is no long
}

TEST_F(SdkDeviceTest, SharingOpensTheSharePageForTheAddress) {
  JavaClass social("com.orbelin.vessa.facebook.FacebookFacade");
  social.CallStatic("ShareFacebookLink", {JavaValue("https://store.example/app?id=kovo&x=1")});
  // The shared address is encoded as a whole. Left as it is, its "&x=1" would be read as a
  // parameter of the share page; as %26x%3D1 it stays part of the address.
  EXPECT_EQ(opened, std::vector<std::string>{"https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fstore.example%2Fapp%3Fid%3Dkovo%26x%3D1"});
  // A file address is refused with an exception and never reaches the handler.
  EXPECT_NE(Raised([&] { social.CallStatic("ShareFacebookLink", {JavaValue("file:///etc/passwd")}); }).find("IllegalArgument"),
            std::string::npos);
}

TEST_F(SdkDeviceTest, FeedbackMailOpensTheMailProgramWithEncodedTexts) {
  Device("sendComment", {JavaValue(Activity()), JavaValue("Send your feedback"), JavaValue("feedback@kovo.example.com"),
                         JavaValue("Feedback from game"), JavaValue("Great game & more?\nLine two")});
  // Spaces become %20, "&" becomes %26, "?" becomes %3F and the line break %0A, so the texts
  // cannot end a field or start another. The title "Send your feedback" is not part of the
  // address.
  EXPECT_EQ(opened, std::vector<std::string>{
                        "mailto:feedback@kovo.example.com?subject=Feedback%20from%20game&body=Great%20game%20%26%20more%3F%0ALine%20two"});
  // In turn: a "?" that would add a field of its own to the mail, no "@", a space, and two "@".
  for (const char* bad : {"someone@example.com?cc=other@x", "no-at-sign", "a b@example.com", "x@y@z"})
    EXPECT_NE(Raised([&] { Device("sendComment", {JavaValue(Activity()), JavaValue("t"), JavaValue(bad), JavaValue("s"), JavaValue("b")}); })
                  .find("IllegalArgument"),
              std::string::npos)
        << bad;
  // Still only the good mail from above: the refused ones opened nothing.
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(SdkDeviceTest, ThePermissionIsGrantedAtOnceKeptAndAnsweredByMessage) {
  std::vector<std::string> messages;
  // The lambda writes to messages, which is declared before the subscription and so is destroyed
  // after it.
  Subscription receiver = EngineMessages::Listen("NativeBridge", [&](std::string_view method, const std::string& text) {
    messages.push_back(std::string(method) + " " + text);
  });
  const JavaValue permission("android.permission.WRITE_EXTERNAL_STORAGE");
  // -1 is Android's answer for a denied permission and 0 for a granted one.
  EXPECT_EQ(Activity()->Call("checkSelfPermission", {permission}).AsInt(), -1);
  auto activity = Activity();
  // Creating the requester on the UI thread is the whole request; nothing keeps the object. The
  // runnable holds its own shared pointer to the activity, which therefore lives until the
  // runnable has run.
  activity->Call("runOnUiThread", {JavaValue(std::static_pointer_cast<JavaObject>(MakeRunnable([activity] {
                   JavaClass("com.orbelin.vessa.permission.PermissionRequester").New({JavaValue(activity)});
                 })))});
  // The order matters: the requester must have run on the UI thread before Settle can bring its
  // message to the listener.
  AndroidActivity::Current()->WaitForUiThread();
  Settle();
  EXPECT_EQ(messages, std::vector<std::string>{"PermissionResult true"});
  EXPECT_EQ(Activity()->Call("checkSelfPermission", {permission}).AsInt(), 0);
  // The device remembers the grant in the next run.
  AndroidActivity::Start({.deviceDirectory = (dir / "android").string()});
  // This is a new activity on the same device folder, so the grant has to come from what was
  // stored there.
  EXPECT_EQ(AndroidActivity::Current()->Call("checkSelfPermission", {permission}).AsInt(), 0);
}

TEST_F(SdkDeviceTest, LegacyDataAndFreeSpaceComeFromTheSdksFolder) {
  // The legacy folder does not exist yet, and that gives an empty text and no exception.
  EXPECT_EQ(Device("getLegacyConfig", {JavaValue(Activity())}).AsString(), "");
  fs::create_directories(dir / "sdk" / "legacy");
  std::ofstream(dir / "sdk" / "legacy" / "kovo2.json") << R"({"coins": 12})";
  // The bytes FF FE are not valid UTF-8, so the file's text is not handed on, and getLegacyConfig
  // answers as it did without a file.
  std::ofstream(dir / "sdk" / "legacy" / "kovo1.json") << "\xff\xfe not text";
  EXPECT_EQ(Device("getLegacyConfigKovo2", {JavaValue(Activity())}).AsString(), R"({"coins": 12})");
  EXPECT_EQ(Device("getLegacyConfig", {JavaValue(Activity())}).AsString(), "");
  const int free = Device("getFreeDiskSpace", {JavaValue(false)}).AsInt();
  EXPECT_GT(free, 0);
  // Shifting by 20 turns bytes into units of 1,048,576 bytes. The margin of 64 allows for other
  // programs that write to the disk between the two readings.
  EXPECT_NEAR(free, static_cast<double>(fs::space(dir).available >> 20), 64);
}

TEST_F(SdkDeviceTest, MusicFilesAreCheckedAndCopiedIntoTheSdksFolder) {
  const fs::path song = dir / "Music" / "good.mp3";
  fs::create_directories(song.parent_path());
  fs::copy_file(fs::path(KOVO_FIXTURES_DIR) / "mp3" / "lame_cbr.mp3", song);
  // It has the right ending but the wrong content, so a check of the name alone would let it
  // through.
  std::ofstream(dir / "Music" / "fake.mp3") << "not audio";
  EXPECT_TRUE(Device("isValidMp3", {JavaValue(song.string())}).AsBoolean());
  EXPECT_TRUE(Device("isValidMp3", {JavaValue("file://" + song.string())}).AsBoolean());
  EXPECT_FALSE(Device("isValidMp3", {JavaValue((dir / "Music" / "fake.mp3").string())}).AsBoolean());
  EXPECT_FALSE(Device("isValidMp3", {JavaValue("https://example.com/x.mp3")}).AsBoolean());

  const std::string copy = Device("copyMp3ToPersistentDataPath", {JavaValue(Activity()), JavaValue(song.string())}).AsString();
  // The copy keeps its file name, and the SDK makes the LocalSongs folder when it is needed.
  EXPECT_EQ(copy, (dir / "sdk" / "LocalSongs" / "good.mp3").string());
  EXPECT_EQ(fs::file_size(copy), fs::file_size(song));
  // A source that does not exist raises an exception, so the caller never gets the path of a copy
  // that was not made.
  EXPECT_NE(Raised([&] { Device("copyMp3ToPersistentDataPath", {JavaValue(Activity()), JavaValue((dir / "none.mp3").string())}); })
                .find("java.io.IOException"),
            std::string::npos);
}

TEST_F(SdkDeviceTest, ThePickersAnswerIsAFileResultInFourFields) {
  // The in-game prompt, whatever this desktop has.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The test never creates this folder, so no dialog program can be found on the path and the
  // in-game prompt has to open.
  setenv("PATH", (dir / "no-dialogs").c_str(), 1);
  std::vector<std::string> results;
  Subscription receiver = EngineMessages::Listen("NativeBridge", [&](std::string_view method, const std::string& text) {
    if (method == "FileResult") results.push_back(text);
  });
  // The folder's name holds the very character that separates the fields of the answer.
  const fs::path song = dir / "My;Music" / "song.mp3";
  fs::create_directories(song.parent_path());
  fs::copy_file(fs::path(KOVO_FIXTURES_DIR) / "mp3" / "xing.mp3", song);
  Device("showFileDialog", {JavaValue(Activity())});
  Settle();
  ASSERT_NE(FileDropPrompt::Instance(), nullptr);
  FileDropPrompt::Instance()->Drop(song.string());
  Settle();
  ASSERT_EQ(results.size(), 1u);
  // The address keeps the folder's ";" from splitting the answer.
  const std::string& answer = results[0];
  std::vector<std::string> fields;
  // Splits at every ";" and keeps empty fields. The last field has no ";" after it, so it is added
  // before the loop ends.
  for (size_t start = 0;;) {
    const size_t end = answer.find(';', start);
    fields.push_back(answer.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  ASSERT_EQ(fields.size(), 4u) << answer;
  // An unencoded ";" in the folder's name would have made five fields; %3B keeps them at four.
  EXPECT_EQ(fields[0], "file://" + (dir / "My%3BMusic" / "song.mp3").string());
  // The third field must be a number above zero; std::stod throws when it is no number at all.
  EXPECT_GT(std::stod(fields[2]), 0.0) << answer;

  // Cancelling sends nothing.
  Device("showFileDialog", {JavaValue(Activity())});
  Settle();
  FileDropPrompt::Instance()->Cancel();
  Settle();
  EXPECT_EQ(results.size(), 1u);
  // The path belongs to the whole process, so later tests need the old one back.
  setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(SdkDeviceTest, WithoutAControllerTheDeviceHasNoVibrator) {
  // With a controller connected the answer may differ, so the test is skipped. If SDL cannot start
  // its controller part, the test goes on, since there is nothing to vibrate then either.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0 && SDL_NumJoysticks() > 0) GTEST_SKIP() << "a controller is connected";
  EXPECT_EQ(Device("vibrate", {JavaValue(Activity()), JavaValue(std::int64_t{100}), JavaValue(std::int32_t{10})}).AsInt(), -1);
}

TEST_F(SdkDeviceTest, ToastsShowTheirOwnTextsOneAfterTheOther) {
  auto context = Activity()->Call("getApplicationContext").AsObject();
  JavaClass toast("android.widget.Toast");
  // The first text is passed as a Java string object and the second as a plain value: makeText
  // takes both.
  auto first = toast.CallStatic("makeText", {JavaValue(context), JavaValue(std::static_pointer_cast<JavaObject>(std::make_shared<JavaString>("First"))),
                                             toast.GetStatic("LENGTH_SHORT")});
  auto second = toast.CallStatic("makeText", {JavaValue(context), JavaValue("Second"), toast.GetStatic("LENGTH_LONG")});
  // Both are shown at once, so the second has to wait and must not replace the first.
  first.AsObject()->Call("show");
  second.AsObject()->Call("show");
  Settle();
  ASSERT_NE(ToastOverlay::Instance(), nullptr);
  EXPECT_EQ(ToastOverlay::Instance()->CurrentText(), "First");
  // Two seconds later the first has gone and the second shows, for three and a half.
  for (int i = 0; i < 125; ++i) world->RunFrame(1.0 / 60);
  // 125 frames are about 2.08 seconds, just past the 2 seconds of the short toast.
  EXPECT_EQ(ToastOverlay::Instance()->CurrentText(), "Second");
  for (int i = 0; i < 200; ++i) world->RunFrame(1.0 / 60);
  // 325 frames in all are about 5.42 seconds, just short of the 5.5 at which the long toast ends.
  EXPECT_EQ(ToastOverlay::Instance()->CurrentText(), "Second");
  for (int i = 0; i < 20; ++i) world->RunFrame(1.0 / 60);
  // 345 frames are 5.75 seconds, so both toasts have had their time and nothing is left waiting.
  EXPECT_FALSE(ToastOverlay::Instance()->Showing());
  // A toast without a context is refused when it is made, not when it is shown.
  EXPECT_NE(Raised([&] { toast.CallStatic("makeText", {JavaValue(), JavaValue("x"), JavaValue(std::int32_t{0})}); }), "");
}

}  // namespace
}  // namespace Platform
