// The game's doorway to the device over the desktop's SDK: vibration and its setting, the storage
// permission and its message, the MP3 list, the file picker's answer, toasts, and the reachability probe
// against a loopback server that answers, refuses and stalls.
#include <SDL.h>

#include "platform/android/java_class.h"
#include "platform/device/file_drop_prompt.h"
#include "platform/ui/toast_overlay.h"
#include "services/native_bridge.h"
#include "services/permission_listener_proxy.h"
#include "tests/platform/net/loopback_server.h"
#include "tests/services/recording_sdk.h"
#include "tests/services/services_fixture.h"

namespace Kovo {
namespace {

using Platform::JavaValue;

// Every test starts with a bridge already living in the fixture's first world. The world owns the
// component and this class keeps just a raw pointer, so a test that calls StartRun, which destroys
// the world, must call MakeBridge before it touches the bridge again.
class NativeBridgeTest : public Testing::ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    MakeBridge();
  }
  void MakeBridge() { bridge = &Platform::GameObject::Create(NativeBridge::kObjectName).AddComponent<NativeBridge>(); }
  NativeBridge* bridge = nullptr;
};

TEST_F(NativeBridgeTest, OneInstanceAndADuplicateRemovesItself) {
  EXPECT_EQ(NativeBridge::Instance(), bridge);
  // The second bridge gets its own object name so that Find can tell the duplicate from the first
  // one. Settle runs the frames in which the duplicate's removal takes effect.
  auto& second = Platform::GameObject::Create("NativeBridge (2)").AddComponent<NativeBridge>();
  Settle();
  EXPECT_EQ(NativeBridge::Instance(), bridge);
  EXPECT_EQ(Platform::GameObject::Find("NativeBridge (2)"), nullptr);
  (void)second;
}

TEST_F(NativeBridgeTest, VibrationHonoursTheSettingAndADeviceWithoutVibratorSwitchesItOff) {
  {
    // The setting off: true, and the SDK is not asked.
    KovoTest::RecordingSdkClass sdk(NativeBridge::kSdkClass, {"vibrate"});
    Save().PlayerValues().vibratorEnabled = false;
    EXPECT_TRUE(bridge->Vibrate(100, 10));
    EXPECT_TRUE(sdk.Calls().empty());
    Save().PlayerValues().vibratorEnabled = true;
    // The SDK answers an integer here, and even 0 makes Vibrate return true.
    sdk.Script("vibrate", [](Platform::JavaArgs) { return JavaValue(std::int32_t{0}); });
    EXPECT_TRUE(bridge->Vibrate(100, 10));
    // Comparing the whole list also proves that the switched-off call left no trace. Describe
    // writes longs with an L, so 100L pins the duration as a Java long, while the plain 10 must
    // not be one.
    EXPECT_EQ(sdk.Calls(), std::vector<std::string>{"vibrate(android.app.Activity, 100L, 10)"});
  }
  // The real desktop SDK without a game controller: no usable vibrator.
  StartRun();
  // StartRun has destroyed the old world and the bridge in it, so the pointer has to be renewed
  // before the next Vibrate.
  MakeBridge();
  // A connected controller could vibrate and spoil the expectations below. If the subsystem does
  // not start, the joystick count is not asked for and the test goes on.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0 && SDL_NumJoysticks() > 0) GTEST_SKIP() << "a controller is connected";
  ASSERT_TRUE(Save().PlayerValues().vibratorEnabled);
  EXPECT_FALSE(bridge->Vibrate(100, 10));
  // The failed call itself changes the player's setting, so a later Vibrate takes the switched-off
  // path tested above.
  EXPECT_FALSE(Save().PlayerValues().vibratorEnabled);
  // Off for good: the next run reads it from the save file.
  StartRun();
  EXPECT_FALSE(Save().PlayerValues().vibratorEnabled);
}

TEST_F(NativeBridgeTest, APermissionAlreadyGrantedAnswersAtOnceAndRunsNoAction) {
  int granted = 0, rejected = 0;
  EXPECT_FALSE(bridge->HasWritePermission());
  // False means that the answer is still to come. Neither action may run inside the call, which
  // the check of granted before the first frame proves.
  EXPECT_FALSE(bridge->RequestWritePermission([&] { ++granted; }, [&] { ++rejected; }));
  EXPECT_EQ(granted, 0);
  // The answer comes as the SDK's message, in a later frame.
  ASSERT_TRUE(RunUntil([&] { return granted == 1; }));
  EXPECT_EQ(rejected, 0);
  EXPECT_TRUE(bridge->HasWritePermission());
  // With the permission held, the return value true is the whole answer. The count stays at 1
  // because the action is not run a second time, and Settle gives a late message the frames to
  // show itself.
  EXPECT_TRUE(bridge->RequestWritePermission([&] { ++granted; }, [&] { ++rejected; }));
  Settle();
  EXPECT_EQ(granted, 1);
}

TEST_F(NativeBridgeTest, PermissionResultsAreBooleansInAnyLetterCase) {
  std::vector<std::string> heard;
  NativeBridge::onPermissionGranted = [&] { heard.push_back("granted"); };
  NativeBridge::onPermissionRejected = [&] { heard.push_back("rejected"); };
  // Seven texts go in and four answers come out: "yes", the empty text and "1" are not booleans
  // and run neither receiver, so they do not count as a rejection.
  for (const char* text : {"True", "false", "FALSE", "TRUE", "yes", "", "1"}) bridge->PermissionResult(text);
  EXPECT_EQ(heard, (std::vector<std::string>{"granted", "rejected", "rejected", "granted"}));
  NativeBridge::onPermissionGranted = nullptr;
  bridge->PermissionResult("true");  // no receiver: skipped
  // The receivers are static and outlive the test, while their lambdas refer to the local list, so
  // both must be cleared before it goes away.
  NativeBridge::onPermissionRejected = nullptr;
}

TEST_F(NativeBridgeTest, ThePermissionListenerAdapterRunsTheActionOfItsAnswer) {
  std::vector<std::string> heard;
  PermissionListenerProxy listener([&] { heard.push_back("granted"); }, [&] { heard.push_back("rejected"); });
  listener.Call("onComplete", {JavaValue(true)});
  listener.Call("onComplete", {JavaValue(false)});
  EXPECT_EQ(heard, (std::vector<std::string>{"granted", "rejected"}));
  EXPECT_EQ(listener.InterfaceName(), "com.orbelin.vessa.permission.PermissionListener");
  // The argument must be a real boolean: the text "true" is not converted as PermissionResult
  // would do, but throws. A method name the listener does not know throws as well.
  EXPECT_THROW(listener.Call("onComplete", {JavaValue("true")}), Platform::JavaException);
  EXPECT_THROW(listener.Call("onDenied"), Platform::JavaException);
}

TEST_F(NativeBridgeTest, TheMp3ListIsTheSdksAnswerSplitAtEverySemicolon) {
  KovoTest::RecordingSdkClass sdk(NativeBridge::kSdkClass, {"getMp3Files"});
  const struct {
    const char* answer;
    std::vector<std::string> files;
  } cases[] = {
      {"", {""}},
      {"/a.mp3;/b.mp3", {"/a.mp3", "/b.mp3"}},
      {"/a.mp3;;/b.mp3;", {"/a.mp3", "", "/b.mp3", ""}},
  };
  for (const auto& c : cases) {
    sdk.Script("getMp3Files", [&c](Platform::JavaArgs) { return JavaValue(c.answer); });
    // Empty pieces are kept, so the count is the number of semicolons plus one: "/a.mp3;;/b.mp3;"
    // has three and gives four entries. An empty answer therefore gives one empty name, not an
    // empty list.
    EXPECT_EQ(bridge->GetMp3Files(), c.files) << c.answer;
  }
}

TEST_F(NativeBridgeTest, ThePickersAnswerReachesTheStoredReceiver) {
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // No program can be found on this path, so the picker has no dialog to start and falls back to
  // the drop prompt, which the test can answer itself.
  setenv("PATH", (dir / "no-dialogs").c_str(), 1);
  std::vector<std::string> answers;
  bridge->ShowFileDialog([&](const std::string& answer) { answers.push_back(answer); });
  Settle();
  ASSERT_NE(Platform::FileDropPrompt::Instance(), nullptr);
  const std::string song = std::string(KOVO_FIXTURES_DIR) + "/mp3/xing.mp3";
  Platform::FileDropPrompt::Instance()->Drop(song);
  Settle();
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_EQ(answers.size(), 1u);
  // The answer is the file's URL, a semicolon and more text; only the part up to the semicolon is
  // pinned here.
  EXPECT_TRUE(answers[0].starts_with("file://" + song + ";")) << answers[0];
}

TEST_F(NativeBridgeTest, ToastsShowWithTheirOwnTexts) {
  bridge->ShowToast("Not enough space on the device");
  bridge->ShowToast("Second notice");
  Settle();
  ASSERT_NE(Platform::ToastOverlay::Instance(), nullptr);
  EXPECT_EQ(Platform::ToastOverlay::Instance()->CurrentText(), "Not enough space on the device");
  EXPECT_EQ(Platform::ToastOverlay::Instance()->QueuedCount(), 1u);
  // 130 frames of 1/60 second are about 2.2 seconds, enough for the first toast to end and the
  // queued one to take its place.
  for (int i = 0; i < 130; ++i) world->RunFrame(1.0 / 60);
  EXPECT_EQ(Platform::ToastOverlay::Instance()->CurrentText(), "Second notice");
}

TEST_F(NativeBridgeTest, TheProbeIsAWebRequestWithAOneSecondTimeOut) {
  KovoTest::LoopbackServer server;
  server.Serve("/ping", KovoTest::Body(""));
  server.Serve("/stall", KovoTest::Slow("late", 5));
  server.Serve("/missing", KovoTest::Status(404));
  const struct {
    std::string url;
    bool reachable;
  } cases[] = {
      {server.Url("/ping"), true},
      {server.Url("/missing"), false},
      {"http://127.0.0.1:" + std::to_string(KovoTest::ClosedPort()) + "/ping", false},
      {server.Url("/stall"), false},
      {"", false},
  };
  for (const auto& c : cases) {
    // The setting is written before each call because the probe takes its address from there; the
    // last case leaves it empty, which must answer false.
    Platform::BuildSettings::Set("reachabilityProbeUrl", c.url);
    std::optional<bool> answer;
    const auto start = std::chrono::steady_clock::now();
    bridge->IsInternetRecheable([&](bool reachable) { answer = reachable; });
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }, 5)) << c.url;
    EXPECT_EQ(*answer, c.reachable) << c.url;
    // The limit lies above the one-second time-out but below two of them, so a stalled probe that
    // tried twice would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1800)) << c.url;
  }
  EXPECT_EQ(server.RequestCount("/stall"), 1u);  // never retried
}

TEST_F(NativeBridgeTest, StoreMailAndAppChecksGoWhereTheSettingsSay) {
  bridge->OpenStoreToRate();
  bridge->OpenMoreGames();
  bridge->OpenEmailAppToSendEmail("Hi");
  // Three calls leave two addresses, in call order. The fixture's handler records them instead of
  // opening anything, and the spaces in the mail subject must arrive as %20.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/kovo",
                                              "mailto:feedback@kovo.example?subject=Feedback%20from%20game&body=Hi"}));
  EXPECT_FALSE(bridge->CheckPackageAppIsPresent("com.facebook.katana"));
  // The same question changes its answer once the device's package list does, so an earlier "no"
  // is not remembered.
  Platform::AndroidActivity::Current()->Device().SetInstalledPackages({"com.facebook.katana"});
  EXPECT_TRUE(bridge->CheckPackageAppIsPresent("com.facebook.katana"));
  EXPECT_TRUE(bridge->IsPopupRateEnable());
  EXPECT_GT(bridge->GetFreeDiskSpace(false), 0);
  bridge->onExit();
  EXPECT_TRUE(Platform::Application::QuitRequested());
}

}  // namespace
}  // namespace Kovo
