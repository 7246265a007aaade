#pragma once
// Small helpers of the service facades for the Android side: the engine's current activity, whether an
// app is installed, and a "java.util.HashMap" made from string pairs.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform {
class JavaObject;
}  // namespace Platform

namespace VessaCore {

class AndroidUtils {
 public:
  // The engine's current activity; null before the engine's Android side has started.
  static std::shared_ptr<Platform::JavaObject> GetAndroidActivity();
  // Whether an installed app has this package name, asked of the activity's package manager.
  static bool CheckPackageAppIsPresent(const std::string& package);
  // A new "java.util.HashMap" holding every pair (by "put"), in the given order.
  static std::shared_ptr<Platform::JavaObject> GetJavaHashmap(const std::vector<std::pair<std::string, std::string>>& dictionary);
};

}  // namespace VessaCore
