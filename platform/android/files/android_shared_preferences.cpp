/*
 * Serves typed reads from a JSON object that is loaded once and not written back. Open checks the
 * name, reads the file and passes its text to FromText, which builds the object; later changes to
 * the file are not seen. Invoke then looks up the key and returns either the stored value, if it
 * fits the type asked for, or the caller's default.
 */
#include "platform/android/files/android_shared_preferences.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/core/file_util.h"
#include "platform/core/log.h"

namespace Platform {
namespace {

bool IsPlainFileName(const std::string& name) {
  // The name becomes part of a path, so the directory names "." and ".." are refused although
  // their characters would pass the loop below. A name of 200 bytes is accepted, one of 201 is
  // not.
  if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
  // The bytes are read as unsigned char because std::isalnum is undefined for negative values,
  // which a plain char may hold.
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.')) return false;
  return true;
}

}  // namespace

std::string AndroidSharedPreferences::FilePath(const std::string& deviceDirectory, const std::string& name) {
  return deviceDirectory + "/shared_prefs/" + name + ".json";
}

std::shared_ptr<AndroidSharedPreferences> AndroidSharedPreferences::Open(const std::string& deviceDirectory,
                                                                         const std::string& name) {
  if (!IsPlainFileName(name))
    throw JavaException("java.lang.IllegalArgumentException", "File \"" + name + "\" contains a path separator");
  const std::string path = FilePath(deviceDirectory, name);
  auto text = ReadFile(path);
  // A file that gives no text is replaced by an empty object, so it raises no damage warning.
  return FromText(name, text ? *text : std::string_view("{}"), path);
}

std::shared_ptr<AndroidSharedPreferences> AndroidSharedPreferences::FromText(const std::string& name, std::string_view text,
                                                                             const std::string& path) {
  auto values = nlohmann::json::parse(text, nullptr, false);
  // This catches both text that does not parse and valid JSON of another kind, such as an array.
  // The lookups in Invoke rely on an object.
  if (!values.is_object()) {
    Log::Warning("Shared preferences ", path, " are damaged and read as empty");
    values = nlohmann::json::object();
  }
  // The constructor is private, so std::make_shared cannot reach it.
  return std::shared_ptr<AndroidSharedPreferences>(new AndroidSharedPreferences(name, std::move(values)));
}

AndroidSharedPreferences::AndroidSharedPreferences(std::string name, nlohmann::json values)
    : JavaObject(kClassName), _name(std::move(name)), _values(std::move(values)) {}

JavaValue AndroidSharedPreferences::Invoke(std::string_view method, JavaArgs args) {
  // contains takes one argument and must come before the check for two that the getters share. It
  // tells only whether the key exists, so it is true even where a getter would fall back to the
  // default.
  if (method == "contains") {
    RequireArgumentCount(kClassName, method, args, 1);
    return JavaValue(_values.contains(args[0].AsString()));
  }
  RequireArgumentCount(kClassName, method, args, 2);
  const std::string& key = args[0].AsString();
  auto it = _values.find(key);
  auto wrongType = [&](const char* wanted) {
    Log::Warning("Shared preferences ", _name, ": ", key, " is not a ", wanted, "; the default is used");
  };
  if (method == "getBoolean") {
    // The default is unboxed before the lookup, so one of the wrong type raises ClassCastException
    // even when the key is present.
    const bool fallback = args[1].AsBoolean();
    if (it == _values.end()) return JavaValue(fallback);
    if (!it->is_boolean()) return wrongType("boolean"), JavaValue(fallback);
    return JavaValue(it->get<bool>());
  }
  if (method == "getString") {
    // Null is a valid default for a string, whereas AsString would raise on it.
    JavaValue fallback = args[1].IsNull() ? JavaValue() : JavaValue(args[1].AsString());
    if (it == _values.end()) return fallback;
    if (!it->is_string()) return wrongType("string"), fallback;
    return JavaValue(it->get<std::string>());
  }
  if (method == "getInt" || method == "getLong") {
    const bool isInt = method == "getInt";
    const std::int64_t fallback = isInt ? args[1].AsInt() : args[1].AsLong();
    // The result must have the exact type asked for, since AsInt and AsLong do not convert between
    // int and long.
    auto box = [isInt](std::int64_t v) { return isInt ? JavaValue(static_cast<std::int32_t>(v)) : JavaValue(v); };
    if (it == _values.end()) return box(fallback);
    const std::int64_t low = isInt ? INT32_MIN : INT64_MIN, high = isInt ? INT32_MAX : INT64_MAX;
    // Whole numbers only: 3.0 is stored as floating point and gives the default. For getInt,
    // 3000000000 exceeds 2147483647 and is refused as unsigned, while -3000000000 is signed and
    // fails the range test below.
    if (it->is_number_integer()) {
      // Unsigned values above the signed range do not fit either type.
      if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(high))
        return wrongType(isInt ? "int" : "long"), box(fallback);
      const std::int64_t v = it->get<std::int64_t>();
      if (v >= low && v <= high) return box(v);
    }
    return wrongType(isInt ? "int" : "long"), box(fallback);
  }
  if (method == "getFloat") {
    const double fallback = args[1].AsDouble();
    if (it == _values.end()) return JavaValue(fallback);
    // A float holds finite values up to FLT_MAX; a larger number in the file is no float.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || std::fabs(it->get<double>()) > FLT_MAX)
      return wrongType("float"), JavaValue(fallback);
    // Whole numbers are accepted too, so a stored 2 reads as 2.0. The value stays a double and is
    // not rounded to float.
    return JavaValue(it->get<double>());
  }
  NoSuchMethod(method);
}

}  // namespace Platform
