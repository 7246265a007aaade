#pragma once
// Copies a file the player chose into a folder of the game's own (the private copy of a local song), as
// a phone copies a picked file into the app's storage. The copy is written beside its final name and
// renamed when whole, so the folder never holds half a song; a copy the disk has no room for is refused
// before a byte is written, and one that fails on the way (the disk filled meanwhile) is removed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Platform {

struct PrivateCopyOptions {
  // Room left free on the disk after the copy, so the save file and the logs can still be written.
  std::uint64_t reserveBytes = 8u << 20;
  // The largest file taken; larger ones are no song.
  std::uint64_t maximumBytes = 1ull << 30;
  // Free room of the target's disk; empty means statvfs. Tests script a full disk with it.
  std::function<std::optional<std::uint64_t>(const std::string& folder)> freeBytes;
};

struct PrivateCopyResult {
  bool ok = false;
  std::string path;   // the copy, when ok
  std::string error;  // why not, for the player and the log, when not ok
};

// `source` is a path or a "file://" address. A copy of the same file (same name and size) already in the
// folder is reused; another file of that name gets a free name beside it ("song (2).mp3").
PrivateCopyResult CopyIntoFolder(const std::string& source, const std::string& folder, const PrivateCopyOptions& options = {});

// The local path a "file://" address names (percent-decoded; the path as written when only that names a
// file, as for a plain path with '%' in it given the prefix), or the text itself when it is no such address;
// nothing for another scheme or a malformed address.
std::optional<std::string> LocalPathOf(const std::string& pathOrUri);

}  // namespace Platform
