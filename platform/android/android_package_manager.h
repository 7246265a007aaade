#pragma once
// The desktop's stand-in of "android.content.pm.PackageManager": getInstalledPackages(flags) lists the
// device's installed apps as "android.content.pm.PackageInfo" objects whose field packageName names them.
#include <memory>

#include "platform/android/android_context.h"

namespace Platform {

class AndroidPackageManager final : public JavaObject {
 public:
  static constexpr const char* kClassName = "android.content.pm.PackageManager";
  explicit AndroidPackageManager(std::shared_ptr<AndroidDeviceState> device);

 protected:
  JavaValue Invoke(std::string_view method, JavaArgs args) override;

 private:
  std::shared_ptr<AndroidDeviceState> _device;
};

}  // namespace Platform
