#pragma once
// The answers of the check that a player's file holds MP3 audio, kept in the data directory so that a second
// scan of an unchanged music folder does not decode its files again.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace Kovo {

// The answers of the MP3 check by path, size and modification time, in a file of the data directory.
class Mp3CheckCache {
 public:
  static constexpr const char* kFileName = "local_scan_cache.json";

  // Reads the cache file; a missing or damaged one starts empty. An empty name keeps the cache in memory.
  explicit Mp3CheckCache(std::string file = {});

  // A cache in memory holding the answers of a cache file's text (what the constructor reads from the file);
  // damaged text gives an empty cache, a damaged entry is passed over.
  static Mp3CheckCache FromText(std::string_view text);
  // The cache file's text for the answers held (paths that are not UTF-8 are left out: they are checked again).
  std::string Text() const;

  std::optional<bool> Find(const std::string& path, std::uint64_t size, std::int64_t modified) const;
  void Put(const std::string& path, std::uint64_t size, std::int64_t modified, bool valid);
  size_t Size() const { return _entries.size(); }
  // Forgets the answers about files not in `present` (files that went), so the cache does not grow forever.
  void KeepOnly(const std::unordered_set<std::string>& present);
  // Writes the file when an answer changed (whole or not at all); false when it could not be written.
  bool Save();

 private:
  struct Entry {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    bool valid = false;
  };
  // False when the text is not a cache file's.
  bool Read(std::string_view text);

  std::string _file;
  std::unordered_map<std::string, Entry> _entries;
  bool _changed = false;
};

}  // namespace Kovo
