// The desktop device's files (platform/android): a shared preferences file, then after a NUL byte the
// granted permissions file. Both take any bytes. Every getter of the preferences answers for every key
// without raising: the stored value when it has the asked type and fits it (an int in 32 bits, a float
// finite and within float's range), the caller's default otherwise, and texts that are valid UTF-8. The
// permissions file's set writes and reads back as the same set.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/checks/check_text.h"
#include "fuzz/checks/fuzz_checks.h"
#include "platform/android/files/android_permissions_file.h"
#include "platform/android/files/android_shared_preferences.h"

namespace Kovo::Fuzz {
namespace {

using Platform::JavaValue;

constexpr const char* kReader = "AndroidSharedPreferences";

// The defaults the getters are asked with: values no file of the fuzzer is likely to hold.
constexpr std::int32_t kIntDefault = -7;
constexpr std::int64_t kLongDefault = -7000000000;
constexpr double kFloatDefault = 0.25;
constexpr const char* kStringDefault = "default";

void CheckKey(Platform::AndroidSharedPreferences& preferences, const std::string& key, const nlohmann::json* stored) {
  if (preferences.Call("contains", {JavaValue(key)}).AsBoolean() != (stored != nullptr))
    Broken(kReader, "contains does not tell what the file holds");

  const bool boolean = preferences.Call("getBoolean", {JavaValue(key), JavaValue(true)}).AsBoolean();
  if (boolean != (stored && stored->is_boolean() ? stored->get<bool>() : true)) Broken(kReader, "getBoolean gave another value");

  const std::int32_t integer = preferences.Call("getInt", {JavaValue(key), JavaValue(kIntDefault)}).AsInt();
  const bool fitsInt = stored && stored->is_number_integer() &&
                       (stored->is_number_unsigned() ? stored->get<std::uint64_t>() <= INT32_MAX
                                                     : stored->get<std::int64_t>() >= INT32_MIN && stored->get<std::int64_t>() <= INT32_MAX);
  if (integer != (fitsInt ? static_cast<std::int32_t>(stored->get<std::int64_t>()) : kIntDefault)) Broken(kReader, "getInt gave another value");

  const std::int64_t longValue = preferences.Call("getLong", {JavaValue(key), JavaValue(kLongDefault)}).AsLong();
  const bool fitsLong = stored && stored->is_number_integer() &&
                        (!stored->is_number_unsigned() || stored->get<std::uint64_t>() <= INT64_MAX);
  if (longValue != (fitsLong ? stored->get<std::int64_t>() : kLongDefault)) Broken(kReader, "getLong gave another value");

  const double floatValue = preferences.Call("getFloat", {JavaValue(key), JavaValue(kFloatDefault)}).AsDouble();
  if (!std::isfinite(floatValue) || std::fabs(floatValue) > FLT_MAX) Broken(kReader, "getFloat gave a value that is no float");
  const bool fitsFloat = stored && stored->is_number() && std::isfinite(stored->get<double>()) && std::fabs(stored->get<double>()) <= FLT_MAX;
  if (floatValue != (fitsFloat ? stored->get<double>() : kFloatDefault)) Broken(kReader, "getFloat gave another value");

  const JavaValue text = preferences.Call("getString", {JavaValue(key), JavaValue(kStringDefault)});
  const bool isText = stored && stored->is_string();
  if (text.AsString() != (isText ? stored->get<std::string>() : kStringDefault)) Broken(kReader, "getString gave another value");
  if (!ValidUtf8(text.AsString())) Broken(kReader, "getString gave text that is not UTF-8");
  if (preferences.Call("getString", {JavaValue(key), JavaValue()}).IsNull() == isText)
    Broken(kReader, "getString with no default gave another value");
}

}  // namespace

bool CheckAndroidDevice(const std::uint8_t* data, std::size_t size) {
  QuietLog();
  const auto [preferencesText, permissionsText] = SplitAtNul(std::string_view(reinterpret_cast<const char*>(data), size));
  auto preferences = Platform::AndroidSharedPreferences::FromText("fuzz", preferencesText, "fuzz.json");
  const auto json = nlohmann::json::parse(preferencesText, nullptr, false);
  if (json.is_object())
    for (const auto& [key, value] : json.items()) CheckKey(*preferences, key, &value);
  const std::string missing = "a key no file of the fuzzer holds";
  if (!json.is_object() || !json.contains(missing)) CheckKey(*preferences, missing, nullptr);

  const auto granted = Platform::AndroidPermissionsFile::Read(permissionsText);
  if (granted) {
    for (const auto& permission : *granted)
      if (!ValidUtf8(permission)) Broken("AndroidPermissionsFile", "gave text that is not UTF-8");
    const auto again = Platform::AndroidPermissionsFile::Read(Platform::AndroidPermissionsFile::Text(*granted));
    if (!again || *again != *granted) Broken("AndroidPermissionsFile", "the file form of the permissions reads back as others");
  }
  return json.is_object() || granted.has_value();
}

}  // namespace Kovo::Fuzz
