#include "platform/device/private_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/device/disk_space.h"
#include "platform/net/url_encoding.h"

namespace Platform {
namespace fs = std::filesystem;
namespace {

// Rounds up to whole units of 1048576 bytes: 1 byte gives "1 MB", 1572864 bytes give "2 MB", and 0
// stays "0 MB".
std::string Megabytes(std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }

// Owns one descriptor and closes it on every return path; -1 means nothing is owned. Copying an Fd
// would close the same descriptor twice.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// A name in the folder for a copy of `name`: the name itself when free or holding this very file,
// else "stem (n)ext".
std::string TargetIn(const fs::path& folder, const fs::path& name, std::uint64_t size, bool& same) {
  same = false;
  // For "song.mp3" the candidates are "song.mp3", "song (2).mp3" and so on up to "song (999).mp3".
  for (int n = 1; n < 1000; ++n) {
    fs::path candidate = folder / (n == 1 ? name : fs::path(name.stem().string() + " (" + std::to_string(n) + ")" + name.extension().string()));
    std::error_code ec;
    if (!fs::exists(candidate, ec)) return candidate.string();
    // Sameness is judged by size under a candidate name; the contents are not compared. A folder
    // of that name, or a file whose size can't be read, moves the search to the next number.
    if (fs::is_regular_file(candidate, ec) && fs::file_size(candidate, ec) == size && !ec) {
      same = true;
      return candidate.string();
    }
  }
  return {};
}

}  // namespace

std::optional<std::string> LocalPathOf(const std::string& pathOrUri) {
  if (pathOrUri.starts_with("file://")) {
    std::string_view rest(pathOrUri);
    rest.remove_prefix(7);
    // "file:///path" or "file://localhost/path"; another host is not this computer's file.
    if (rest.starts_with("localhost/")) rest.remove_prefix(9);
    if (!rest.starts_with("/")) return std::nullopt;
    auto decoded = PercentDecode(rest);
    // A "file://" address is also made of a plain path by putting the prefix in front (a picked file's
    // record), so the name of a file such as "100% hits.mp3" does not decode, or decodes to another name:
    // then the path as written is the file.
    const std::string written(rest);
    std::error_code error;
    if ((!decoded || !std::filesystem::exists(*decoded, error)) && std::filesystem::is_regular_file(written, error))
      return written;
    // The decoded path is returned even when no such file exists; the later open then reports the
    // reason.
    return decoded;
  }
  if (pathOrUri.find("://") != std::string::npos || pathOrUri.empty()) return std::nullopt;
  return pathOrUri;
}

PrivateCopyResult CopyIntoFolder(const std::string& source, const std::string& folder, const PrivateCopyOptions& options) {
  PrivateCopyResult result;
  auto path = LocalPathOf(source);
  if (!path) {
    result.error = "The address " + source + " is not a file of this computer";
    return result;
  }
  // The checks use fstat on the open descriptor, so type and size belong to the file being read
  // even if the path is replaced meanwhile.
  Fd in;
  in.fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (in.fd < 0 || ::fstat(in.fd, &st) != 0) {
    result.error = "The file " + *path + " couldn't be opened: " + std::strerror(errno);
    return result;
  }
  // A directory can be opened for reading too, so a successful open doesn't prove this is a file.
  if (!S_ISREG(st.st_mode)) {
    result.error = *path + " is not a file";
    return result;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size > options.maximumBytes) {
    result.error = *path + " is too large to be a song (" + Megabytes(size) + ")";
    return result;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    result.error = "The folder " + folder + " couldn't be made: " + ec.message();
    return result;
  }
  bool same = false;
  const std::string target = TargetIn(folder, fs::path(*path).filename(), size, same);
  if (target.empty()) {
    result.error = "There is no free name for " + *path + " in " + folder;
    return result;
  }
  // This also covers a source that already lies in the folder under its own name: it is found with
  // its own size and returned as it is.
  if (same) {
    result.ok = true;
    result.path = target;
    return result;
  }
  // An unknown amount of free space doesn't stop the copy. With the default reserve, a 5 MB song
  // needs 13 MB free.
  const auto free = options.freeBytes ? options.freeBytes(folder) : FreeBytes(folder);
  if (free && *free < size + options.reserveBytes) {
    result.error = "Not enough free space to copy " + fs::path(*path).filename().string() + ": it needs " +
                   Megabytes(size + options.reserveBytes) + ", " + Megabytes(*free) + " are free";
    return result;
  }

  // The temporary file sits in the same folder because rename can't cross file systems. O_TRUNC
  // empties a leftover from an interrupted copy.
  const std::string temporary = target + ".part";
  Fd out;
  out.fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out.fd < 0) {
    result.error = "The copy " + temporary + " couldn't be made: " + std::strerror(errno);
    return result;
  }
  std::vector<char> buffer(1 << 16);
  std::string failure;
  for (;;) {
    const ssize_t n = ::read(in.fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failure = "reading " + *path + " failed: " + std::strerror(errno);
      break;
    }
    if (n == 0) break;
    // A write may take fewer bytes than asked: if 40000 of 65536 are taken, the next call starts
    // at 40000 and asks for 25536.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out.fd, buffer.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        failure = errno == ENOSPC || errno == EFBIG || errno == EDQUOT ? "the disk is full" : std::strerror(errno);
        break;
      }
      done += w;
    }
    if (!failure.empty()) break;
  }
  // Flushing comes before the rename, or a crash could leave the final name on a file whose data
  // never reached the disk.
  if (failure.empty() && ::fsync(out.fd) != 0) failure = errno == ENOSPC ? "the disk is full" : std::strerror(errno);
  // Closed by hand because close can report a late write error, which the destructor would drop.
  // Setting -1 afterwards keeps the destructor from closing that number again.
  const int closed = ::close(out.fd);
  out.fd = -1;
  if (failure.empty() && closed != 0) failure = std::strerror(errno);
  if (failure.empty() && ::rename(temporary.c_str(), target.c_str()) != 0) failure = std::strerror(errno);
  if (!failure.empty()) {
    ::unlink(temporary.c_str());
    result.error = "The copy of " + fs::path(*path).filename().string() + " failed: " + failure;
    return result;
  }
  result.ok = true;
  result.path = target;
  return result;
}

}  // namespace Platform
