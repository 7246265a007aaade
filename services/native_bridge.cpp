/*
 * Carries the game's device requests to Android, mostly as static calls on one SDK class through
 * the Sdk helper, otherwise as calls on the activity itself. Questions that the user must answer
 * work in two steps: a receiver is stored, the SDK is asked, and the answer arrives later as an
 * engine message that Awake's listener passes to FileResult or PermissionResult. Those messages
 * are addressed by object name, so Awake keeps a single live component.
 */
#include "services/native_bridge.h"

#include "data/save_data.h"
#include "platform/android/engine_messages.h"
#include "platform/android/java_class.h"
#include "platform/android/files/java_object.h"
#include "platform/core/application.h"
#include "platform/core/build_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/text_case.h"
#include "platform/net/web_request.h"
#include "services/android_utils.h"

namespace Kovo {
namespace {

using Platform::JavaClass;
using Platform::JavaValue;
using Platform::Log;

// Does not check for a missing activity, unlike RequireActivity: whatever is current goes to the
// SDK as an argument.
JavaValue Activity() { return JavaValue(VessaCore::AndroidUtils::GetAndroidActivity()); }

JavaValue Sdk(std::string_view method, std::initializer_list<JavaValue> args = {}) {
  return JavaClass(NativeBridge::kSdkClass).CallStatic(method, Platform::JavaArgs(args.begin(), args.size()));
}

// For callers that invoke methods on the activity itself: throwing here keeps them from
// dereferencing a null pointer.
std::shared_ptr<Platform::JavaObject> RequireActivity() {
  auto activity = VessaCore::AndroidUtils::GetAndroidActivity();
  if (!activity) throw Platform::JavaException("java.lang.NullPointerException", "there is no current activity");
  return activity;
}

}  // namespace

void NativeBridge::Awake() {
  // A duplicate leaves before it listens, so it neither replaces the live instance nor handles the
  // same messages a second time.
  if (instance && instance != this) {
    Log::Info("NativeBridge: an instance already exists; removing the duplicate on ", gameObject().Name());
    Platform::GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  _messages = Platform::EngineMessages::Listen(gameObject().Name(), [this](std::string_view method, const std::string& text) {
    if (method == "FileResult") {
      FileResult(text);
    } else if (method == "PermissionResult") {
      PermissionResult(text);
    } else {
      Log::Warning("NativeBridge has no method ", method, " for an engine message");
    }
  });
}

void NativeBridge::OnDestroy() {
  // A duplicate removed by Awake also gets here; the comparison keeps it from clearing the pointer
  // to the live component.
  if (instance == this) instance = nullptr;
  _messages.Reset();
}

void NativeBridge::onExit() { Sdk("closeApp"); }

void NativeBridge::OpenStoreToRate() { Platform::Application::OpenURL(Platform::BuildSettings::GetString("storeUrl")); }

void NativeBridge::OpenMoreGames() {}

void NativeBridge::OpenEmailAppToSendEmail(const std::string& body) {
  Sdk("sendComment", {Activity(), JavaValue("Send your feedback"), JavaValue(Platform::BuildSettings::GetString("feedbackEmail")),
                      JavaValue("Feedback from game"), JavaValue(body)});
}

bool NativeBridge::Vibrate(std::int64_t millis, int amplitude) {
  SaveData* save = SaveData::Instance();
  // Without save data there is no setting to consult, so the device is asked to vibrate.
  if (save && !save->PlayerValues().vibratorEnabled) return true;
  const std::int32_t result = Sdk("vibrate", {Activity(), JavaValue(millis), JavaValue(static_cast<std::int32_t>(amplitude))}).AsInt();
  // Only -1 means failure. With vibration enabled, a -1 stores false and this call answers false;
  // the next call stops at the setting check and answers true without asking the device.
  if (result != -1) return true;
  Log::Info("NativeBridge: the device has no usable vibrator; vibration is switched off");
  if (save) {
    save->PlayerValues().vibratorEnabled = false;
    save->Save();
  }
  return false;
}

bool NativeBridge::IsPopupRateEnable() { return true; }

std::string NativeBridge::GetMusicDirectoryPath() { return Sdk("getMusicDirectoryPath").AsString(); }

bool NativeBridge::IsValidMp3(const std::string& path) { return Sdk("isValidMp3", {JavaValue(path)}).AsBoolean(); }

std::vector<std::string> NativeBridge::GetMp3Files() {
  const std::string joined = Sdk("getMp3Files", {Activity()}).AsString();
  std::vector<std::string> files;
  size_t start = 0;
  // Each pass takes the text up to the next ";" and the last takes the rest. For "a.mp3;b.mp3" the
  // separator is at 5, giving "a.mp3", then start is 6 and "b.mp3" ends the loop. An empty answer
  // yields one empty string, not an empty list.
  for (;;) {
    const size_t end = joined.find(';', start);
    files.push_back(joined.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return files;
}

std::string NativeBridge::CopyMp3ToPersistentDataPath(const std::string& uri) {
  return Sdk("copyMp3ToPersistentDataPath", {Activity(), JavaValue(uri)}).AsString();
}

std::string NativeBridge::GetLegacyConfig() { return Sdk("getLegacyConfig", {Activity()}).AsString(); }

std::string NativeBridge::GetLegacyConfigKovo2() { return Sdk("getLegacyConfigKovo2", {Activity()}).AsString(); }

void NativeBridge::ShowFileDialog(std::function<void(const std::string&)> receiver) {
  // Stored before the picker opens, so the answer finds its receiver; a second call replaces the
  // earlier receiver.
  onFileSelected = std::move(receiver);
  Sdk("showFileDialog", {Activity()});
}

void NativeBridge::FileResult(const std::string& file) {
  if (onFileSelected) onFileSelected(file);
}

bool NativeBridge::HasWritePermission() {
  // Android's checkSelfPermission answers 0 for granted and -1 for denied.
  return RequireActivity()->Call("checkSelfPermission", {JavaValue(kWritePermission)}).AsInt() == 0;
}

bool NativeBridge::RequestWritePermission(std::function<void()> onGranted, std::function<void()> onRejected) {
  if (HasWritePermission()) return true;
  // The receivers are shared by the whole class, so a new request replaces those of one still
  // waiting. They are set before asking so that the answer finds them.
  onPermissionGranted = std::move(onGranted);
  onPermissionRejected = std::move(onRejected);
  auto activity = RequireActivity();
  // The runnable may run after this method has returned; capturing the shared pointer by value
  // keeps the activity object alive until then.
  activity->Call("runOnUiThread", {JavaValue(std::static_pointer_cast<Platform::JavaObject>(Platform::MakeRunnable([activity] {
                   JavaClass("com.orbelin.vessa.permission.PermissionRequester").New({JavaValue(activity)});
                 })))});
  return false;
}

void NativeBridge::PermissionResult(const std::string& val) {
  const std::string lowered = Kovo::ToLowerInvariant(val);
  if (lowered != "true" && lowered != "false") {
    Log::Error("NativeBridge.PermissionResult: \"", val, "\" is not a boolean");
    return;
  }
  // A reference to the stored receiver, not a copy. Running it does not clear it, and an empty one
  // is skipped.
  const auto& receiver = lowered == "true" ? onPermissionGranted : onPermissionRejected;
  if (receiver) receiver();
}

void NativeBridge::ShowToast(const std::string& text) {
  auto activity = RequireActivity();
  auto context = activity->Call("getApplicationContext").AsObject();
  // Context and text are captured by value because the interface thread may run this after the
  // caller's string is gone.
  activity->Call("runOnUiThread", {JavaValue(std::static_pointer_cast<Platform::JavaObject>(Platform::MakeRunnable([context, text] {
                   auto message = JavaClass("java.lang.String").New({JavaValue(text)});
                   JavaClass toast("android.widget.Toast");
                   auto shown = toast.CallStatic("makeText", {JavaValue(context), JavaValue(message), toast.GetStatic("LENGTH_SHORT")});
                   shown.AsObject()->Call("show");
                 })))});
}

bool NativeBridge::CheckPackageAppIsPresent(const std::string& package) {
  return VessaCore::AndroidUtils::CheckPackageAppIsPresent(package);
}

int NativeBridge::GetFreeDiskSpace(bool external) { return Sdk("getFreeDiskSpace", {JavaValue(external)}).AsInt(); }

void NativeBridge::IsInternetRecheable(std::function<void(bool)> action) {
  (void)StartRoutine(CheckInternetConnection(std::move(action)));
}

// The action is taken by value so that it lives in the coroutine across the wait; a reference
// could dangle by then. It must not be empty, since it is called unchecked, with false after an
// error or time-out.
Platform::Routine NativeBridge::CheckInternetConnection(std::function<void(bool)> action) {
  Platform::WebRequest::Options options;
  options.timeoutSeconds = kProbeTimeoutSeconds;
  auto request = Platform::WebRequest::Get(Platform::BuildSettings::GetString("reachabilityProbeUrl"), options);
  co_await request;
  if (!request->Succeeded()) Log::Info("Reachability probe: ", request->Error());
  action(request->Succeeded());
}

}  // namespace Kovo
