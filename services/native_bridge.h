#pragma once
// The game's one doorway to the device: quitting, the store page, feedback mail, vibration, the music
// folder and MP3 files, the file picker, the storage-write permission, toasts, installed-app checks, free
// disk space and the internet reachability probe. Most operations are calls of the SDK class
// "com.orbelin.vessa.FacadeAndroidMethods"; errors the bridge raises reach the caller. The component
// receives the SDK's engine messages "FileResult" and "PermissionResult" under its object's name.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace Kovo {

class NativeBridge : public Platform::Component {
 public:
  static constexpr const char* kSdkClass = "com.orbelin.vessa.FacadeAndroidMethods";
  static constexpr const char* kWritePermission = "android.permission.WRITE_EXTERNAL_STORAGE";
  // The object the component sits on; the SDK sends its messages to this name.
  static constexpr const char* kObjectName = "NativeBridge";
  // Time-out of the reachability probe.
  static constexpr double kProbeTimeoutSeconds = 1;

  // The live component, or nullptr.
  static NativeBridge* Instance() { return instance; }

  // Receiver of the next file-picker answer.
  std::function<void(const std::string&)> onFileSelected;
  // Receivers of the next permission answer.
  static inline std::function<void()> onPermissionGranted;
  static inline std::function<void()> onPermissionRejected;

  void onExit();
  void OpenStoreToRate();
  void OpenMoreGames();
  void OpenEmailAppToSendEmail(const std::string& body);
  // Vibrates unless the player switched vibration off (then true without vibrating). A device without a
  // usable vibrator switches the setting off, saves, and answers false.
  bool Vibrate(std::int64_t millis, int amplitude);
  bool IsPopupRateEnable();
  std::string GetMusicDirectoryPath();
  bool IsValidMp3(const std::string& path);
  // The SDK's answer split at every ";", empty pieces kept.
  std::vector<std::string> GetMp3Files();
  std::string CopyMp3ToPersistentDataPath(const std::string& uri);
  std::string GetLegacyConfig();
  std::string GetLegacyConfigKovo2();
  // Stores the receiver, then opens the SDK's file picker; the answer comes as "FileResult".
  void ShowFileDialog(std::function<void(const std::string&)> receiver);
  void FileResult(const std::string& file);
  bool HasWritePermission();
  // True at once when the permission is already granted (neither action runs); else stores the actions,
  // asks on the activity's interface thread and answers false: the answer comes as "PermissionResult".
  bool RequestWritePermission(std::function<void()> onGranted, std::function<void()> onRejected);
  // "true" or "false" in any letter case; another text is the SDK side's error and runs neither receiver.
  void PermissionResult(const std::string& val);
  // A short toast, made and shown on the activity's interface thread with its own text.
  void ShowToast(const std::string& text);
  bool CheckPackageAppIsPresent(const std::string& package);
  // Free space of internal (false) or external (true) storage in mebibytes; -1 when it cannot be told.
  int GetFreeDiskSpace(bool external);
  // Runs the reachability probe on this component and reports through the action.
  void IsInternetRecheable(std::function<void(bool)> action);
  // The probe: a GET of the settings' probe page with a 1-second time-out; true when it ended without an
  // error. Callers start it on this component.
  Platform::Routine CheckInternetConnection(std::function<void(bool)> action);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline NativeBridge* instance = nullptr;
  Platform::Subscription _messages;
};

}  // namespace Kovo
