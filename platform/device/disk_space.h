#pragma once
// Free room on the file system holding a path, from statvfs.
#include <cstdint>
#include <optional>
#include <string>

namespace Platform {

// Bytes an unprivileged program may still write on the file system of `path`; nothing when it cannot be told.
std::optional<std::uint64_t> FreeBytes(const std::string& path);
// The same in whole mebibytes, capped to the int range; -1 when it cannot be told.
int FreeMegabytes(const std::string& path);

}  // namespace Platform
