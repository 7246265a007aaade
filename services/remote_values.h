#pragma once
// The remote configuration keys, each field holding the key's own name, and their built-in defaults.
// The defaults reach the SDK as a map when remote configuration starts; every read goes through
// RemoteConfigFacade with the key.
#include <string>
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
};

}  // namespace Kovo
