/*
 * Collects MP3 paths from the recent files and then from a walk of the music folder. Both sources
 * pass through one local function that applies the file limit, refuses paths that can't be passed
 * on, and drops repeats. Recent files go first, so they keep their order and their places when the
 * limit is reached.
 */
#include "platform/device/mp3_files.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/core/log.h"

namespace Platform {
namespace fs = std::filesystem;
namespace {

// Ignores case, so "Song.MP3" matches. A file named just ".mp3" doesn't, since std::filesystem
// sees no extension in it.
bool HasMp3Ending(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".mp3";
}

bool Acceptable(const std::string& path) { return path.find(';') == std::string::npos && IsValidUtf8(path); }

}  // namespace

// Decodes each sequence into its code point and then checks the range. The bytes E2 82 AC start as
// 2, become 0x82 and end as 0x20AC. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t length;
    std::uint32_t code;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      length = 2;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by sequence length, the least code that needs that many bytes. C0 AF decodes to
    // 0x2F, below 0x80, so it is refused as overlong.
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::vector<std::string> FindMp3Files(const Mp3Search& search) {
  std::vector<std::string> found;
  std::set<std::string> seen;
  size_t refused = 0;
  auto add = [&](const std::string& path) {
    if (found.size() >= search.maximumFiles) return;
    if (!Acceptable(path)) {
      ++refused;
      return;
    }
    // Paths are compared as text, so two spellings of one file count as two.
    if (seen.insert(path).second) found.push_back(path);
  };
  for (const auto& recent : search.recentFiles) {
    std::error_code ec;
    if (HasMp3Ending(recent) && fs::is_regular_file(recent, ec)) add(recent);
  }
  std::error_code ec;
  if (!search.musicFolder.empty() && fs::is_directory(search.musicFolder, ec)) {
    std::vector<std::string> inFolder;
    // Links to folders are not followed (a link to a parent would loop); unreadable folders are skipped.
    fs::recursive_directory_iterator it(search.musicFolder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      const fs::path& path = it->path();
      const std::string name = path.filename().string();
      if (!name.empty() && name[0] == '.') {
        // Skipping the entry alone would still let the walk enter a hidden folder.
        if (it->is_directory(ec)) it.disable_recursion_pending();
        continue;
      }
      if (it->is_directory(ec)) {
        // Entries directly in the music folder have depth 0. With a maximumDepth of 1 its
        // subfolders are entered, but not the folders inside those.
        if (it.depth() + 1 > search.maximumDepth) it.disable_recursion_pending();
        continue;
      }
      if (HasMp3Ending(path) && it->is_regular_file(ec)) inFolder.push_back(path.string());
      if (inFolder.size() >= search.maximumFiles) break;
    }
    if (ec) Log::Warning("The music folder ", search.musicFolder, " couldn't be read whole: ", ec.message());
    // The walk's order is unspecified, so sorting gives the folder's files a predictable one.
    std::sort(inFolder.begin(), inFolder.end());
    for (const auto& path : inFolder) add(path);
  }
  if (refused > 0) Log::Warning(refused, " MP3 files were left out: their paths hold \";\" or are not UTF-8");
  return found;
}

}  // namespace Platform
