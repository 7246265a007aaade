#pragma once
// Whole-file reads and crash-safe writes.
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);
// Writes to a temporary file beside the target, flushes it to disk when asked, then renames it over the
// target, so readers see the old or the new file, never half of one. On failure the target is untouched
// and the reason is in `error`.
bool WriteFileAtomic(const std::string& path, std::string_view data, bool flushToDisk, std::string* error = nullptr);

}  // namespace Platform
