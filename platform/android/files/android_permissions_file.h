#pragma once
// The desktop device's "permissions.json": the runtime permissions the user granted, {"granted": [...]}.
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace Platform::AndroidPermissionsFile {

// The granted permissions a file's text names (entries that are not texts are left out); nothing when the
// text is not such an object.
std::optional<std::set<std::string>> Read(std::string_view text);
// The file's text of granted permissions; Read gives the same set back.
std::string Text(const std::set<std::string>& granted);

}  // namespace Platform::AndroidPermissionsFile
