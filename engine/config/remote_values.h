#pragma once
// The remote configuration keys (each field holding the key's own name) with their built-in defaults, and
// their values as the game reads them: remote configuration's answer when it is connected and has one, else
// the default. The defaults reach the SDK as a map when remote configuration starts.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kovo {

class RemoteValues {
 public:
  static constexpr bool EnableTesting = false;

  static constexpr const char* check_vessa = "check_vessa";
  static constexpr const char* inter_post_game = "inter_post_game";
  static constexpr const char* rewarded_inter_post_game_random = "rewarded_inter_post_game_random";
  static constexpr const char* rewarded_inter_post_game = "rewarded_inter_post_game";
  static constexpr const char* rewarded_inter_pre_game = "rewarded_inter_pre_game";
  static constexpr const char* go_direct_to_tutorial = "go_direct_to_tutorial";
  static constexpr const char* tutorial_song = "tutorial_song";
  static constexpr const char* tutorial_speed = "tutorial_speed";
  static constexpr const char* tutorial_difficulty = "tutorial_difficulty";
  static constexpr const char* tutorial_infinite_life = "tutorial_infinite_life";
  static constexpr const char* daily_notification = "daily_notification";

  // Every key with its default text, in declaration order.
  static const std::vector<std::pair<std::string, std::string>>& GetDefaultDictionary();

  // The value of a key as text ("" for an unknown key without an answer).
  static std::string GetString(std::string_view key);
  // The value read as a boolean ("true" ignoring case) or as an integer (0 when it is not one).
  static bool GetBool(std::string_view key);
  static long long GetLong(std::string_view key);
  // The built-in default text of a key, or nothing for an unknown key.
  static std::optional<std::string_view> Default(std::string_view key);
};

}  // namespace Kovo
