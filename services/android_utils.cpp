/*
 * Reaches Android through bridge calls made by method name, starting from the current activity or
 * from a newly created Java object. Errors the bridge raises are passed on to the caller.
 */
#include "services/android_utils.h"

#include "platform/android/android_activity.h"
#include "platform/android/java_class.h"

namespace VessaCore {

using Platform::JavaValue;

std::shared_ptr<Platform::JavaObject> AndroidUtils::GetAndroidActivity() { return Platform::AndroidActivity::Current(); }

bool AndroidUtils::CheckPackageAppIsPresent(const std::string& package) {
  auto activity = GetAndroidActivity();
  // A missing activity is reported as an exception, since returning false would read as "not
  // installed".
  if (!activity) throw Platform::JavaException("java.lang.NullPointerException", "there is no current activity");
  auto packageManager = activity->Call("getPackageManager").AsObject();
  auto packages = packageManager->Call("getInstalledPackages", {JavaValue(std::int32_t{0})}).AsObject();
  const std::int32_t count = packages->Call("size").AsInt();
  for (std::int32_t i = 0; i < count; ++i) {
    auto info = packages->Call("get", {JavaValue(i)}).AsObject();
    // The match is exact and case-sensitive, and the scan stops at the first hit; an empty list
    // gives false.
    if (info->Get("packageName").AsString() == package) return true;
  }
  return false;
}

std::shared_ptr<Platform::JavaObject> AndroidUtils::GetJavaHashmap(
    const std::vector<std::pair<std::string, std::string>>& dictionary) {
  auto map = Platform::JavaClass("java.util.HashMap").New();
  // A repeated key keeps its last value: {a,1} then {a,2} leaves a=2.
  for (const auto& [key, value] : dictionary) map->Call("put", {JavaValue(key), JavaValue(value)});
  return map;
}

}  // namespace VessaCore
