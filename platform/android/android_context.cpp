/*
 * Answers the Java calls made on a context by matching the method name, and keeps the device state
 * behind them. The contexts and package managers made here share one AndroidDeviceState, so a
 * permission granted through it is seen by all of them. Permissions are read from their file at
 * first use and written back at each new grant.
 */
#include "platform/android/android_context.h"

#include <algorithm>
#include <filesystem>

#include "platform/android/android_package_manager.h"
#include "platform/android/files/android_permissions_file.h"
#include "platform/android/files/android_shared_preferences.h"
#include "platform/core/file_util.h"
#include "platform/core/log.h"

namespace Platform {
namespace {

// The application's package name on the desktop, as the store knows the game.
constexpr const char* kPackageName = "com.orbelin.kovo2";

std::string PermissionsFile(const std::string& directory) { return directory + "/permissions.json"; }

}  // namespace

AndroidDeviceState::AndroidDeviceState(std::string directory) : _directory(std::move(directory)) {}

void AndroidDeviceState::LoadPermissions() {
  if (_permissionsLoaded) return;
  // Set before the read, so a missing or damaged file is tried once per device state and then
  // counts as no permissions granted.
  _permissionsLoaded = true;
  auto text = ReadFile(PermissionsFile(_directory));
  if (!text) return;
  auto granted = AndroidPermissionsFile::Read(*text);
  if (!granted) {
    Log::Warning("Android permissions file ", PermissionsFile(_directory), " is damaged; no permission counts as granted");
    return;
  }
  _granted = std::move(*granted);
}

bool AndroidDeviceState::HasPermission(const std::string& permission) {
  std::lock_guard lock(_mutex);
  LoadPermissions();
  return _granted.contains(permission);
}

void AndroidDeviceState::GrantPermission(const std::string& permission) {
  std::lock_guard lock(_mutex);
  LoadPermissions();
  // A permission already in the set is not written again.
  if (!_granted.insert(permission).second) return;
  std::error_code ec;
  // The error code is not looked at: if the folder can't be made, the write below fails and logs
  // the reason.
  std::filesystem::create_directories(_directory, ec);
  std::string error;
  // The grant holds for this run either way; only its memory across runs is lost.
  if (!WriteFileAtomic(PermissionsFile(_directory), AndroidPermissionsFile::Text(_granted), true, &error))
    Log::Warning("The granted permission ", permission, " couldn't be kept for later runs: ", error);
}

// Returns a copy, so the caller can go through it without the lock while another thread sets a new
// list.
std::vector<std::string> AndroidDeviceState::InstalledPackages() {
  std::lock_guard lock(_mutex);
  return _packages;
}

void AndroidDeviceState::SetInstalledPackages(std::vector<std::string> packages) {
  std::lock_guard lock(_mutex);
  _packages = std::move(packages);
}

AndroidContext::AndroidContext(std::string className, std::shared_ptr<AndroidDeviceState> device)
    : JavaObject(std::move(className)), _device(std::move(device)) {}

// Each branch checks the argument count before it reads an argument. Objects are cast to
// JavaObject pointers because the bridge's values carry that base type.
JavaValue AndroidContext::Invoke(std::string_view method, JavaArgs args) {
  if (method == "getApplicationContext") {
    RequireArgumentCount(ClassName(), method, args, 0);
    // Each call makes a new object, so two results differ as pointers yet work on the same device
    // state.
    return JavaValue(std::static_pointer_cast<JavaObject>(
        std::make_shared<AndroidContext>("android.app.Application", _device)));
  }
  if (method == "getPackageName") {
    RequireArgumentCount(ClassName(), method, args, 0);
    return JavaValue(kPackageName);
  }
  if (method == "getPackageManager") {
    RequireArgumentCount(ClassName(), method, args, 0);
    return JavaValue(std::static_pointer_cast<JavaObject>(std::make_shared<AndroidPackageManager>(_device)));
  }
  if (method == "getSharedPreferences") {
    RequireArgumentCount(ClassName(), method, args, 2);
    const std::string& name = args[0].AsString();
    (void)args[1].AsInt();  // the mode: every file of the desktop device is private to the game
    // The preferences are found by the device's folder and the name; the mode has no influence.
    return JavaValue(std::static_pointer_cast<JavaObject>(AndroidSharedPreferences::Open(_device->Directory(), name)));
  }
  if (method == "checkSelfPermission") {
    RequireArgumentCount(ClassName(), method, args, 1);
    return JavaValue(_device->HasPermission(args[0].AsString()) ? kPermissionGranted : kPermissionDenied);
  }
  // Reached by names that no branch above knows; AndroidActivity handles its own method first and
  // passes the others here.
  NoSuchMethod(method);
}

}  // namespace Platform
