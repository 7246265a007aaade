/*
 * Gathers candidate MP3 paths from the music folder and the device's own list, then checks them a
 * few at a time and saves the new ones. The first Step call collects the whole list, and each call
 * goes on from the shared index _next until its time budget is spent. Answers about unchanged
 * files come from the optional cache, which is trimmed and written when the last candidate is
 * done. The caller repeats Step until it returns true.
 */
#include "screens/song_list/local_song_scan.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "data/local_song_save_data.h"
#include "data/save_data.h"
#include "platform/core/file_util.h"
#include "platform/core/log.h"
#include "platform/core/text_case.h"
#include "platform/core/utf8.h"
#include "services/native_bridge.h"

namespace Kovo {
namespace {

namespace fs = std::filesystem;

// Only the path is lowered, so lowerWord must already be in lower case to match.
bool Holds(std::string_view path, std::string_view lowerWord) {
  return ToLowerInvariant(path).find(lowerWord) != std::string::npos;
}

bool EndsWithMp3(const fs::path& file) { return EqualsIgnoringCase(file.extension().string(), ".mp3"); }

// Size and modification time, or nothing for what is not a regular file.
std::optional<std::pair<std::uint64_t, std::int64_t>> Stamp(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::is_regular_file(status)) return std::nullopt;
  const std::uint64_t size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  const auto time = fs::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return std::pair{size, static_cast<std::int64_t>(time.time_since_epoch().count())};
}

}  // namespace

LocalSongsDevice LocalSongsDevice::FromNativeBridge() {
  LocalSongsDevice device;
  // Each call asks for the live bridge: the scan may outlive the one there was when it started.
  device.musicDirectory = [] {
    NativeBridge* bridge = NativeBridge::Instance();
    return bridge ? bridge->GetMusicDirectoryPath() : std::string();
  };
  device.mp3Files = [] {
    NativeBridge* bridge = NativeBridge::Instance();
    return bridge ? bridge->GetMp3Files() : std::vector<std::string>();
  };
  device.isValidMp3 = [](const std::string& path) {
    NativeBridge* bridge = NativeBridge::Instance();
    return bridge && bridge->IsValidMp3(path);
  };
  return device;
}


bool LocalSongScan::IsSkippedFolder(std::string_view path) { return Holds(path, "whatsapp") || Holds(path, "dcim"); }

bool LocalSongScan::IsSkippedDeviceFile(std::string_view path) {
  return path.empty() || Holds(path, "whatsapp") || Holds(path, "temp.mp3");
}

void LocalSongScan::SearchInFolder(const std::string& folder, std::vector<std::string>& files, int depth,
                                   const std::function<bool(const std::string&)>& check) {
  std::error_code ec;
  // Depth counts from 0, so with kSearchDepth at 3 the music folder (0) and two levels below it (1
  // and 2) are listed, and a call at depth 3 returns here.
  if (depth >= kSearchDepth || folder.empty() || IsSkippedFolder(folder) || !fs::is_directory(folder, ec)) return;
  std::vector<fs::path> found, folders;
  // The error_code forms end the loop on a failure instead of throwing; the test after the loop
  // then drops everything gathered from this folder.
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& entry = it->path();
    std::error_code typeError;
    // Links to folders are left out, as one pointing back up the tree would list the same files
    // again.
    if (it->is_symlink(typeError) && it->is_directory(typeError)) continue;
    if (it->is_directory(typeError)) {
      if (!entry.filename().string().starts_with('.')) folders.push_back(entry);
    } else if (EndsWithMp3(entry)) {
      found.push_back(entry);
    }
  }
  if (ec) return;  // a folder that cannot be listed (whole) is passed over
  // Directory order differs between file systems; name order keeps a scan's list the same everywhere.
  std::sort(found.begin(), found.end());
  std::sort(folders.begin(), folders.end());
  for (const fs::path& file : found) {
    // The try is inside the loop, so a check that throws costs only its own file.
    try {
      if (check(file.string())) files.push_back(file.string());
    } catch (const std::exception& e) {
      Platform::Log::Warning("A file could not be checked: ", file.string(), ": ", e.what());
    }
  }
  for (const fs::path& sub : folders) SearchInFolder(sub.string(), files, depth + 1, check);
}

LocalSongScan::LocalSongScan(LocalSongsDevice device, Mp3CheckCache* cache) : _device(std::move(device)), _cache(cache) {}

void LocalSongScan::Collect(SaveData& save) {
  _collected = true;
  // Paths already saved are remembered first, so Step can recognise them without checking their
  // files.
  for (const LocalSongSaveData& song : save.PlayerValues().lstLocalSongs) _saved.insert(song.path);
  std::vector<std::string> paths;
  // Each source has its own try: if one fails, the paths already gathered and the other source
  // still count.
  try {
    const std::string music = _device.musicDirectory ? _device.musicDirectory() : std::string();
    SearchInFolder(music, paths, 0, [](const std::string&) { return true; });
  } catch (const std::exception& e) {
    Platform::Log::Warning("The music folder could not be searched: ", e.what());
  }
  try {
    if (_device.mp3Files)
      for (std::string& path : _device.mp3Files())
        if (!IsSkippedDeviceFile(path)) paths.push_back(std::move(path));
  } catch (const std::exception& e) {
    Platform::Log::Warning("The device's list of MP3 files could not be read: ", e.what());
  }
  // Keeps the first occurrence of each exact path. Folder files a, b followed by device files b, c
  // give a, b, c.
  std::unordered_set<std::string> seen;
  for (std::string& path : paths)
    if (seen.insert(path).second) _candidates.push_back(std::move(path));
}

// Answers from the cache when path, size and modification time all match, and otherwise asks the
// device. A file that can't be stamped is checked anew and its answer isn't stored.
bool LocalSongScan::CheckedMp3(const std::string& path) {
  if (!_device.isValidMp3) return false;
  const auto stamp = Stamp(path);
  if (stamp && _cache) {
    // A remembered "not valid" is an answer too: known tells whether there is an entry, *known
    // what it says.
    if (const auto known = _cache->Find(path, stamp->first, stamp->second)) return *known;
  }
  bool valid = false;
  try {
    valid = _device.isValidMp3(path);
  } catch (const std::exception& e) {
    Platform::Log::Warning("A file could not be checked: ", path, ": ", e.what());
    // Returns without storing anything, so a check that threw is tried again in a later scan.
    return false;
  }
  if (stamp && _cache) _cache->Put(path, stamp->first, stamp->second, valid);
  return valid;
}

bool LocalSongScan::Step(SaveData& save, double budgetSeconds) {
  const auto start = std::chrono::steady_clock::now();
  auto spent = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  if (!_collected) {
    Collect(save);
    for (const std::string& path : _candidates) Platform::Log::Info("Song: ", path);
  }
  bool changed = false;
  while (_next < _candidates.size()) {
    // The index moves on before the work, so each candidate is handled once. The reference stays
    // valid because the list no longer changes after Collect.
    const std::string& path = _candidates[_next++];
    // A saved song stays as it is, whatever its file holds now.
    if (_saved.count(path)) {
      _found.push_back(path);
      continue;
    }
    if (CheckedMp3(path)) {
      _found.push_back(path);
      save.AddLocalSong(LocalSongSaveData(path, false));
      _saved.insert(path);
      ++_added;
      changed = true;
    }
    // Tested only after a file was looked at, so even a budget of 0 makes progress. Songs already
    // saved skip this test through the continue above.
    if (spent() >= budgetSeconds) break;
  }
  // One save per step: a first scan of a large folder would otherwise write the record once per song.
  if (changed) save.Save();
  const bool done = _next >= _candidates.size();
  if (done && _cache) {
    // Waits for the end of the scan, then drops entries for paths that are no longer candidates,
    // so the cache doesn't keep growing with deleted files.
    _cache->KeepOnly(std::unordered_set<std::string>(_candidates.begin(), _candidates.end()));
    _cache->Save();
  }
  return done;
}

float LocalSongScan::Progress() const {
  if (!_collected) return 0;
  // An empty list counts as complete, which also avoids dividing by zero. With 3 of 12 candidates
  // handled the result is 0.25.
  return _candidates.empty() ? 1.0f : static_cast<float>(_next) / static_cast<float>(_candidates.size());
}

}  // namespace Kovo
