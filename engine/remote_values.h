#pragma once
// The remote configuration keys with their built-in defaults, and their values as the game reads them:
// remote configuration's answer when it is connected and has one, else the default.
#include <optional>
#include <string>
#include <string_view>

namespace Kovo {

class RemoteValues {
 public:
  // The value of a key as text ("" for an unknown key without an answer).
  static std::string GetString(std::string_view key);
  // The value read as a boolean ("true" ignoring case) or as an integer (0 when it is not one).
  static bool GetBool(std::string_view key);
  static long long GetLong(std::string_view key);
  // The built-in default text of a key, or nothing for an unknown key.
  static std::optional<std::string_view> Default(std::string_view key);
};

}  // namespace Kovo
