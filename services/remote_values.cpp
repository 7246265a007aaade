/*
 * Builds the table of default settings on first use and returns the same list by reference
 * afterwards. Values are texts throughout, so numbers and booleans are written as "3" or "true".
 */
#include "services/remote_values.h"

namespace Kovo {

const std::vector<std::pair<std::string, std::string>>& RemoteValues::GetDefaultDictionary() {
  static const std::vector<std::pair<std::string, std::string>> defaults = {
      {check_vessa, "kovo2_local_value"},
      {inter_post_game, "true"},
      {rewarded_inter_post_game_random, "false"},
      {rewarded_inter_post_game, "false"},
      {rewarded_inter_pre_game, "false"},
      {go_direct_to_tutorial, "false"},
      {tutorial_song, "Tutorial_Song"},
      {tutorial_speed, "3"},
      {tutorial_difficulty, "2"},
      {tutorial_infinite_life, "true"},
      {daily_notification, "false"},
  };
  return defaults;
}

}  // namespace Kovo
