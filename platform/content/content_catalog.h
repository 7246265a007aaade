#pragma once
// The content catalogue: which bundle holds the object behind each text key, and of what type it is.
//
// It is the file "catalog.json" at the top of the content folder, written by the content build:
//
//   {
//     "format": 1,
//     "bundles": {
//       "songdatabase": { "local": "bundles/songdatabase" },
//       "song_abc":     { "remote": "songs/abc.ogg", "size": 812345, "sha256": "<64 hex digits>" }
//     },
//     "entries": {
//       "Kovo_2/Songs/SongDataBase": { "bundle": "songdatabase", "path": "SongDataBase.json", "type": "SongDataBase" },
//       "Kovo_2/Songs/abc.ogg":      { "bundle": "song_abc", "type": "audio" },
//       "Kovo_2/Menu/Logo.prefab":   { "type": "template" }
//     }
//   }
//
// Bundles. A local bundle ("local") is a folder of the content folder that ships with the build; its entries
// name a file inside it ("path"). A remote bundle ("remote") is one file on the content server, at the given
// path below the server's address; it is downloaded on first use, checked against its SHA-256 ("sha256",
// required) and kept in the cache; "size" is its length in bytes, the download size reported before it is
// fetched. An entry of a remote bundle is the bundle's file itself and has no "path".
//
// Types. "text", "json", "bytes", "template" are loaded by the content system itself; "texture", "audio" and
// any other name are loaded by the loader registered for that type (ContentLoaders), and without one the load
// yields the ContentFile (the local file's path and type). A "template" entry has no bundle: it names an object
// template registered in code under the same key (Platform::Templates).
//
// Names and paths are checked when the catalogue is read: bundle names are letters, digits, '.', '_' and '-';
// paths are relative, use '/', and hold no empty, "." or ".." part, so no catalogue can reach outside the
// content folder, the cache or the server's folder.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform {

struct ContentBundleInfo {
  std::string name;
  bool remote = false;
  std::string localFolder;  // local: folder relative to the content folder
  std::string remotePath;   // remote: file path relative to the content server
  std::int64_t size = 0;    // remote: bytes to download
  std::string sha256;       // remote: lower-case hexadecimal digest
};

struct ContentEntry {
  std::string key;
  std::string bundle;  // empty for templates
  std::string path;    // file inside a local bundle; empty for remote bundles and templates
  std::string type;
};

class ContentCatalog {
 public:
  static constexpr const char* kFileName = "catalog.json";
  static constexpr int kFormat = 1;

  // Reads and checks a catalogue document; nothing (and the reason in `error`) when it is not valid.
  static std::optional<ContentCatalog> Parse(std::string_view json, std::string* error);
  // The document form, keys sorted, as Parse reads it.
  nlohmann::ordered_json ToJson() const;

  const ContentEntry* Find(std::string_view key) const;
  const ContentBundleInfo* Bundle(std::string_view name) const;
  const std::map<std::string, ContentEntry, std::less<>>& Entries() const { return _entries; }
  const std::map<std::string, ContentBundleInfo, std::less<>>& Bundles() const { return _bundles; }

  // Building a catalogue (the content build). False, with the reason, for names or paths Parse would refuse.
  bool AddBundle(ContentBundleInfo bundle, std::string* error);
  bool AddEntry(ContentEntry entry, std::string* error);

  // Checks used for catalogue names and paths, shared with the content build.
  static bool IsValidBundleName(std::string_view name);
  static bool IsSafeRelativePath(std::string_view path);

 private:
  std::map<std::string, ContentBundleInfo, std::less<>> _bundles;
  std::map<std::string, ContentEntry, std::less<>> _entries;
};

}  // namespace Platform
