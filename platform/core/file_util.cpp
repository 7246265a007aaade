/*
 * Reads files whole, and replaces a file by renaming a finished temporary one over it. The order
 * matters: write, optional flush, close, rename, then an optional flush of the directory. A
 * failure between opening the temporary file and renaming it removes that file again.
 */
#include "platform/core/file_util.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Platform {

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  // For an empty file this sets the fail bit on out, not the bad bit on in, so the result is an
  // empty string and not nullopt.
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

bool WriteFileAtomic(const std::string& path, std::string_view data, bool flushToDisk, std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + std::strerror(errno);
    return false;
  };
  // Placed beside the target because rename cannot cross filesystems.
  std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create temporary file");
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      // A signal interrupted the call before a byte was written, so the same range is tried again.
      if (errno == EINTR) continue;
      // close and unlink may overwrite errno, which fail turns into the message, so it is kept and
      // put back.
      int saved = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      errno = saved;
      return fail("cannot write temporary file");
    }
    // write may take fewer bytes than asked: if 4 of 10 go out, the next pass sends 6 from p + 4.
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (flushToDisk && ::fsync(fd) != 0) {
    int saved = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = saved;
    return fail("cannot flush temporary file");
  }
  if (::close(fd) != 0) {
    int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return fail("cannot close temporary file");
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return fail("cannot replace file");
  }
  if (flushToDisk) {
    // The rename itself must reach the disk too: flush the directory.
    std::string dir = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent path; its directory is the current one.
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  }
  return true;
}

}  // namespace Platform
