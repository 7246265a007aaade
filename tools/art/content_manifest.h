#pragma once
// The content manifest (art_manifest.json: every picture and sound of the content set, with what the content
// check verifies of it) and the nine-slice table the game reads (ui/slices.json), made from the list of files
// the content build declares (content/content_functions.cmake).
//
// The list is UTF-8 text, one field per line: the key, one tab, the value (which may hold any character but a
// line break). A "file" line starts the next entry. Keys and their values:
//   file, kind, purpose, tile      texts ("kind" is image, sound or json; every entry has a file and a kind)
//   width, height                  whole numbers of pixels, 1 to 16384
//   minSeconds, maxSeconds         lengths of a sound in seconds, 0 to 3600
//   slice                          four whole numbers of pixels separated by spaces: left, top, right, bottom
//   padded, loop                   "true"
// The JSON is written by the JSON library here, never pasted together, so any text stays a valid string.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Kovo::Tools::Art {

class ContentManifest {
 public:
  // The entries of a list text; nothing, with "line N: why" in `error`, when a line is not a known field with a
  // valid value, a field comes before any file, a file is listed twice or an entry lacks its kind.
  static std::optional<ContentManifest> Parse(std::string_view list, std::string& error);

  // {"format": 1, "root": ..., "files": [entries in list order, fields in list order]}.
  nlohmann::ordered_json Manifest() const;
  // {"borders": how to read them, "slices": {file: [left, top, right, bottom]} of the entries with a slice,
  //  "areas": `areas`}: named areas inside pictures, which come from a source file of the art.
  nlohmann::ordered_json Slices(const nlohmann::ordered_json& areas) const;

  size_t Size() const { return _files.size(); }

 private:
  nlohmann::ordered_json _files = nlohmann::ordered_json::array();
};

}  // namespace Kovo::Tools::Art
