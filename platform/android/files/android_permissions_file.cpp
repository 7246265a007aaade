/*
 * Converts between a set of permission names and its JSON text, with Read reporting malformed text
 * as nullopt.
 */
#include "platform/android/files/android_permissions_file.h"

#include <nlohmann/json.hpp>

namespace Platform::AndroidPermissionsFile {

std::optional<std::set<std::string>> Read(std::string_view text) {
  // With exceptions off, bad JSON parses to a discarded value, which is no object and so ends as
  // nullopt.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  const auto granted = json.is_object() ? json.find("granted") : json.end();
  if (!json.is_object() || granted == json.end() || !granted->is_array()) return std::nullopt;
  std::set<std::string> permissions;
  for (const auto& item : *granted)
    if (item.is_string()) permissions.insert(item.get<std::string>());
  return permissions;
}

std::string Text(const std::set<std::string>& granted) {
  // An empty set still writes an empty array, because Read returns nullopt when "granted" is
  // absent.
  nlohmann::json json = {{"granted", nlohmann::json::array()}};
  for (const auto& p : granted) json["granted"].push_back(p);
  return json.dump(2);
}

}  // namespace Platform::AndroidPermissionsFile
