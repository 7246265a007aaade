/*
 * Looks up remote settings as text and derives booleans and integers from that text. A live remote
 * connection is asked first, and a compile-time table supplies the default when it has no answer.
 * The same table fills the dictionary of defaults.
 */
#include "engine/config/remote_values.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "engine/connections/remote_config_connection.h"

namespace Kovo {
namespace {

// The remote keys with their defaults, as the remote configuration hands them to its service.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kRemoteDefaults = {{
    {RemoteValues::check_vessa, "kovo2_local_value"},
    {RemoteValues::inter_post_game, "true"},
    {RemoteValues::rewarded_inter_post_game_random, "false"},
    {RemoteValues::rewarded_inter_post_game, "false"},
    {RemoteValues::rewarded_inter_pre_game, "false"},
    {RemoteValues::go_direct_to_tutorial, "false"},
    {RemoteValues::tutorial_song, "Tutorial_Song"},
    {RemoteValues::tutorial_speed, "3"},
    {RemoteValues::tutorial_difficulty, "2"},
    {RemoteValues::tutorial_infinite_life, "true"},
    {RemoteValues::daily_notification, "false"},
}};

}  // namespace

const std::vector<std::pair<std::string, std::string>>& RemoteValues::GetDefaultDictionary() {
  // Built once, on the first call, as owning strings; later calls return the same vector.
  static const std::vector<std::pair<std::string, std::string>> defaults(kRemoteDefaults.begin(), kRemoteDefaults.end());
  return defaults;
}

std::optional<std::string_view> RemoteValues::Default(std::string_view key) {
  for (const auto& [name, value] : kRemoteDefaults)
    if (name == key) return value;
  return std::nullopt;
}

std::string RemoteValues::GetString(std::string_view key) {
  if (RemoteConfigConnection* remote = RemoteConfigConnection::Get()) {
    // An empty text still counts as an answer; only a missing one leads to the default.
    if (std::optional<std::string> value = remote->RemoteValue(key)) return *value;
  }
  return std::string(Default(key).value_or(""));
}

bool RemoteValues::GetBool(std::string_view key) {
  std::string value = GetString(key);
  // The unsigned char parameter matters: tolower is undefined for negative values other than EOF.
  std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
  return value == "true";
}

long long RemoteValues::GetLong(std::string_view key) {
  const std::string value = GetString(key);
  long long result = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
  // from_chars stops at the first character that does not fit, so the end is compared too: "3.5"
  // gives 0, not 3. Overflow also gives 0.
  if (error != std::errc() || end != value.data() + value.size()) return 0;
  return result;
}

}  // namespace Kovo
