/*
 * Asks statvfs for the free blocks and turns them into bytes, which FreeMegabytes rounds down to
 * an int.
 */
#include "platform/device/disk_space.h"

#include <sys/statvfs.h>

#include <climits>

namespace Platform {

std::optional<std::uint64_t> FreeBytes(const std::string& path) {
  struct statvfs st {};
  if (::statvfs(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.f_bavail) * static_cast<std::uint64_t>(st.f_frsize);
}

int FreeMegabytes(const std::string& path) {
  auto bytes = FreeBytes(path);
  if (!bytes) return -1;
  // Shifting by 20 divides by 1048576: 3670016 bytes, or 3.5 MiB, give 3.
  const std::uint64_t megabytes = *bytes >> 20;
  return megabytes > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(megabytes);
}

}  // namespace Platform
