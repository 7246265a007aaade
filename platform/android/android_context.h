#pragma once
// The desktop's stand-in of an Android context (the activity and the application context share it):
// the package manager, shared preferences and runtime permissions, backed by files under the device's
// data folder ("<persistent data>/android/"). Every method may be called from any thread.
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/android/files/java_object.h"

namespace Platform {

// What the desktop device knows about itself; shared by every context object of one device.
class AndroidDeviceState {
 public:
  // `directory` holds the device's files (shared_prefs/, permissions.json); created on first write.
  explicit AndroidDeviceState(std::string directory);

  const std::string& Directory() const { return _directory; }

  // Runtime permissions the user granted; kept in permissions.json like a device keeps them across runs.
  bool HasPermission(const std::string& permission);
  void GrantPermission(const std::string& permission);

  // Package names of the installed apps. The desktop has no Android apps, so the list starts empty;
  // tests install the apps their case needs.
  std::vector<std::string> InstalledPackages();
  void SetInstalledPackages(std::vector<std::string> packages);

 private:
  void LoadPermissions();  // under _mutex

  std::string _directory;
  std::mutex _mutex;
  bool _permissionsLoaded = false;   // guarded by _mutex
  std::set<std::string> _granted;    // guarded by _mutex
  std::vector<std::string> _packages;  // guarded by _mutex
};

class AndroidContext : public JavaObject {
 public:
  // Values of checkSelfPermission, as android.content.pm.PackageManager names them.
  static constexpr std::int32_t kPermissionGranted = 0;
  static constexpr std::int32_t kPermissionDenied = -1;

  AndroidContext(std::string className, std::shared_ptr<AndroidDeviceState> device);
  AndroidDeviceState& Device() const { return *_device; }

 protected:
  // getApplicationContext, getPackageName, getPackageManager, getSharedPreferences(name, mode),
  // checkSelfPermission(permission).
  JavaValue Invoke(std::string_view method, JavaArgs args) override;
  const std::shared_ptr<AndroidDeviceState>& DevicePointer() const { return _device; }

 private:
  std::shared_ptr<AndroidDeviceState> _device;
};

}  // namespace Platform
