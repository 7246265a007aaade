/*
 * Answers the query for installed apps from the shared device state. getInstalledPackages wraps
 * each name the device lists in a PackageInfo object and returns them in one JavaArrayList; a
 * caller then reads packageName from each object through Get.
 */
#include "platform/android/android_package_manager.h"

#include "platform/android/java_util.h"

namespace Platform {
namespace {

class PackageInfo final : public JavaObject {
 public:
  explicit PackageInfo(std::string packageName)
      : JavaObject("android.content.pm.PackageInfo"), _packageName(std::move(packageName)) {}

 protected:
  JavaValue Field(std::string_view field) const override {
    if (field == "packageName") return JavaValue(_packageName);
    NoSuchField(field);
  }

 private:
  std::string _packageName;
};

}  // namespace

AndroidPackageManager::AndroidPackageManager(std::shared_ptr<AndroidDeviceState> device)
    : JavaObject(kClassName), _device(std::move(device)) {}

JavaValue AndroidPackageManager::Invoke(std::string_view method, JavaArgs args) {
  if (method == "getInstalledPackages") {
    // The count comes first so that args[0] exists. AsInt then serves as a type check: a long
    // raises ClassCastException and null raises NullPointerException.
    RequireArgumentCount(kClassName, method, args, 1);
    (void)args[0].AsInt();  // flags: no extra package details are asked for on the desktop
    std::vector<JavaValue> list;
    for (auto& name : _device->InstalledPackages())
      list.emplace_back(std::static_pointer_cast<JavaObject>(std::make_shared<PackageInfo>(std::move(name))));
    return JavaValue(std::static_pointer_cast<JavaObject>(std::make_shared<JavaArrayList>(std::move(list))));
  }
  NoSuchMethod(method);
}

}  // namespace Platform
