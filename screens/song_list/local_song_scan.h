#pragma once
// The device scan of the player's own songs: the music folder's MP3 files (the folder and two levels below
// it), then the device's own list of MP3 files, each path once, each one checked to hold MP3 audio, and the
// new ones added to the saved list with their tags. Saved songs are never removed by a scan.
//
// Checking a file decodes some of its frames, the slow part of a scan; the answers are kept in a cache file
// keyed by path, size and modification time, so a second scan of an unchanged folder only lists it and
// reads each file's size and time. The scan is done in steps within a time budget, so the list's screen
// keeps drawing its loading panel while a large folder is checked for the first time.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/mp3_check_cache.h"

namespace Kovo {

class SaveData;

// How the scan reaches the device (the device bridge in the game; stand-ins in tests).
struct LocalSongsDevice {
  std::function<std::string()> musicDirectory;
  std::function<std::vector<std::string>()> mp3Files;
  std::function<bool(const std::string& path)> isValidMp3;

  // The game's device bridge, when there is one (empty functions otherwise).
  static LocalSongsDevice FromNativeBridge();
};

class LocalSongScan {
 public:
  // Folders searched below the music folder (0 is the folder itself).
  static constexpr int kSearchDepth = 3;

  // Folders whose path holds "whatsapp" or "dcim" (any letter case) are not searched.
  static bool IsSkippedFolder(std::string_view path);
  // Paths of the device's list that are empty or hold "whatsapp" or "temp.mp3" (any letter case) are left out.
  static bool IsSkippedDeviceFile(std::string_view path);
  // The MP3 files of `folder` (by their ".mp3" ending, any case), then those of its subfolders, to `depth`
  // kSearchDepth; each goes through `check`. Hidden folders and links to folders are not followed; a folder
  // that cannot be listed is passed over.
  static void SearchInFolder(const std::string& folder, std::vector<std::string>& files, int depth,
                             const std::function<bool(const std::string&)>& check);

  // `cache` may be null (every file is checked); it must outlive the scan.
  LocalSongScan(LocalSongsDevice device, Mp3CheckCache* cache);

  // Works for about `budgetSeconds` (at least one file); true once the scan is complete. The first step lists
  // the folders and the device's files.
  bool Step(SaveData& save, double budgetSeconds);
  // 0..1 over the files to check and add.
  float Progress() const;
  // The found MP3 files in scan order (complete once Step answered true), and the songs the scan added.
  const std::vector<std::string>& Found() const { return _found; }
  int Added() const { return _added; }

 private:
  bool CheckedMp3(const std::string& path);
  void Collect(SaveData& save);

  LocalSongsDevice _device;
  Mp3CheckCache* _cache;
  bool _collected = false;
  std::vector<std::string> _candidates;
  size_t _next = 0;
  std::vector<std::string> _found;
  std::unordered_set<std::string> _saved;
  int _added = 0;
};

}  // namespace Kovo
