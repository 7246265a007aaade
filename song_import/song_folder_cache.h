#pragma once
// What the game remembers of the player's song folders between runs, so that a start imports only the folders
// that are new or whose files changed. One JSON file in the persistent-data directory:
//   {"version": 2, "folders": [{"key": "<the folder's name, hex of its bytes>", "print": "<fingerprint>",
//     "name": "<the folder's name as text>", "error": "<why it cannot be played, empty when it can>",
//     "problem": "<the kind of that reason, see ImportProblem>",
//     "record": {<catalogue record, see song_import/catalogue_record.h>}, "chart": "<chart text>"}, ...]}
// A folder's fingerprint covers the names, sizes and modification times of the files in it, so any change to
// them makes the folder import again.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "song_import/catalogue_record.h"
#include "song_import/song_folder_importer.h"

namespace Kovo {

// One folder of the songs folder as found on disk.
struct SongFolderOnDisk {
  std::filesystem::path path;
  std::string key;          // the folder's name, as hex of its bytes (any bytes, one key)
  std::string name;         // the folder's name as UTF-8 text, for the list
  std::string fingerprint;  // of its files' names, sizes and modification times
};

// One folder's import, as kept in the cache.
struct SongFolderEntry {
  std::string key;
  std::string fingerprint;
  std::string name;
  std::string error;                // empty: the folder imported and plays
  Tools::ImportProblem problem = Tools::ImportProblem::None;  // set with the error
  Tools::CatalogueRecord record;    // when it plays; its code as the importer gave it
  std::string chart;                // when it plays
};

class SongFolderCache {
 public:
  // The folders directly inside `songsDir`, sorted by name; empty when it is missing or unreadable. Folders
  // whose name starts with "." are left out.
  static std::vector<SongFolderOnDisk> Scan(const std::filesystem::path& songsDir);
  // The fingerprint of one folder's files (not of subfolders); empty when the folder cannot be read.
  static std::string Fingerprint(const std::filesystem::path& folder);
  // The hex key of a folder name's bytes.
  static std::string KeyOf(std::string_view folderName);

  // The entries of a cache file's text; an unreadable text gives none, an unreadable entry is left out (the
  // folder is imported again). Never throws.
  static std::vector<SongFolderEntry> Parse(std::string_view text);
  // The text of the cache file for `entries`.
  static std::string Write(const std::vector<SongFolderEntry>& entries);
};

}  // namespace Kovo
