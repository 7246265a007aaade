#pragma once
// The desktop's stand-in of "android.content.SharedPreferences", read-only: the values of one named
// preferences file of the app, kept as a JSON object in "<device folder>/shared_prefs/<name>.json" (an
// Android device keeps the same file as XML). Older editions of the game left their data in such files.
// A missing file holds nothing; a damaged file, or a value of another type than asked, is logged and reads
// as the caller's default, so a bad file never stops the game.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/android/files/java_object.h"

namespace Platform {

class AndroidSharedPreferences final : public JavaObject {
 public:
  static constexpr const char* kClassName = "android.content.SharedPreferences";

  // Reads the file named `name` in `deviceDirectory`. A name that is not a plain file name (a path, "..",
  // an empty text) raises IllegalArgumentException, so no caller can reach a file elsewhere.
  static std::shared_ptr<AndroidSharedPreferences> Open(const std::string& deviceDirectory, const std::string& name);
  // The values of a file's text (any bytes); `path` names the file in messages.
  static std::shared_ptr<AndroidSharedPreferences> FromText(const std::string& name, std::string_view text,
                                                            const std::string& path);
  // The file a name is kept in.
  static std::string FilePath(const std::string& deviceDirectory, const std::string& name);

 protected:
  // getBoolean, getInt, getLong, getFloat, getString (key, default) and contains(key).
  JavaValue Invoke(std::string_view method, JavaArgs args) override;

 private:
  AndroidSharedPreferences(std::string name, nlohmann::json values);
  std::string _name;
  nlohmann::json _values;  // an object
};

}  // namespace Platform
