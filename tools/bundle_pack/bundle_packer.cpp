/*
 * Turns a build folder into a content tree in outDir and a tree of downloadable songs in
 * serverDir. Pack plans first: it collects resources and songs, registers them in a ContentCatalog
 * and notes in two OutputSets which file goes where. Only then does it touch the output, with
 * Place writing what changed and Prune deleting what no longer belongs. Both work from the same
 * sets, so a file that is not in its set is removed from a managed folder. The catalogue is
 * written after them.
 */
#include "tools/bundle_pack/bundle_packer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/content/content_catalog.h"
#include "platform/core/file_util.h"
#include "platform/net/sha256.h"

namespace Kovo::Tools {
namespace {

namespace fs = std::filesystem;
using Platform::ContentCatalog;

// One file of the output: a copy of a source file, or text made here.
struct Output {
  // Read only when generated is false; text is the content otherwise.
  fs::path source;
  std::string text;
  bool generated = false;
};
using OutputSet = std::map<std::string, Output>;

std::string TypeOfExtension(const fs::path& file) {
  std::string ext = file.extension().string();
  // The lambda takes unsigned char because tolower is undefined for negative values. Lower-casing
  // makes "A.PNG" a texture as well.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return "texture";
  if (ext == ".ogg" || ext == ".wav" || ext == ".mp3") return "audio";
  if (ext == ".json") return "json";
  if (ext == ".txt") return "text";
  if (ext == ".ttf" || ext == ".otf") return "font";
  return "bytes";
}

// True when any part of the path starts with a dot, not just the file name. Callers pass relative
// paths, so a dotted folder above the build folder does not hide everything.
bool Hidden(const fs::path& p) {
  for (const auto& part : p)
    if (part.string().starts_with(".")) return true;
  return false;
}

// Files below a folder, as sorted relative paths with '/'.
std::vector<std::string> FilesBelow(const fs::path& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  // A folder that does not exist sets ec at once and gives an empty list, so optional folders need
  // no check by the caller.
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    fs::path rel = it->path().lexically_relative(dir);
    if (!Hidden(rel)) files.push_back(rel.generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Replaces characters outside the allowed set with '_' and numbers the name when it is taken. "My
// Song" and "My_Song" both lead to "song_My_Song", so the second becomes "song_My_Song_2". This
// works only if each bundle is added to the catalog before the next name is asked for.
std::string BundleNameFor(const std::string& song, const ContentCatalog& catalog) {
  std::string name = "song_";
  for (unsigned char c : song) name.push_back(std::isalnum(c) || c == '.' || c == '_' || c == '-' ? static_cast<char>(c) : '_');
  std::string unique = name;
  for (int n = 2; catalog.Bundle(unique); ++n) unique = name + "_" + std::to_string(n);
  return unique;
}

// SHA-256 of source files, remembered by size and modification time so unchanged audio is not read again.
class DigestCache {
 public:
  explicit DigestCache(fs::path file) : _file(std::move(file)) {
    if (auto text = Platform::ReadFile(_file.string())) {
      // Parsed with exceptions off: a damaged state file gives a discarded value, which is not an
      // object, so the cache starts empty and files are hashed again.
      auto doc = nlohmann::json::parse(*text, nullptr, false);
      if (doc.is_object()) _entries = std::move(doc);
    }
  }
  std::optional<std::string> Of(const fs::path& path, std::string& error) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    auto time = fs::last_write_time(path, ec).time_since_epoch().count();
    std::string key = path.string();
    auto it = _entries.find(key);
    // Size and time must both match, so an edited file is read again. The default of -1 equals no
    // real size, which makes an entry without one a miss.
    if (!ec && it != _entries.end() && it->value("size", -1LL) == static_cast<long long>(size) &&
        it->value("mtime", 0LL) == static_cast<long long>(time))
      return it->value("sha256", "");
    auto digest = Platform::Sha256::OfFile(path.string(), &error);
    if (digest) _used[key] = {{"size", size}, {"mtime", time}, {"sha256", *digest}};
    return digest;
  }
  void Keep(const fs::path& path) {
    auto it = _entries.find(path.string());
    if (it != _entries.end() && !_used.contains(path.string())) _used[path.string()] = *it;
  }
  void Save() {
    if (_used != _entries) Platform::WriteFileAtomic(_file.string(), _used.dump(1), false);
  }

 private:
  fs::path _file;
  nlohmann::json _entries = nlohmann::json::object();
  nlohmann::json _used = nlohmann::json::object();
};

// Compares size and time, not content. That works because Place stamps each copy with the time of
// its source.
bool SameFile(const fs::path& source, const fs::path& target) {
  std::error_code ec;
  if (!fs::is_regular_file(target, ec)) return false;
  return fs::file_size(source, ec) == fs::file_size(target, ec) && !ec &&
         fs::last_write_time(source, ec) == fs::last_write_time(target, ec) && !ec;
}

bool Place(const fs::path& target, const Output& out, int& written, std::string& error) {
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (out.generated) {
    auto existing = Platform::ReadFile(target.string());
    // Generated text has no source time to compare, so its content decides. An unchanged file is
    // left alone and not counted in written.
    if (existing && *existing == out.text) return true;
    if (!Platform::WriteFileAtomic(target.string(), out.text, false, &error)) {
      error = target.string() + ": " + error;
      return false;
    }
    ++written;
    return true;
  }
  if (SameFile(out.source, target)) return true;
  // Copied beside the target, then renamed over it, with the source's time, so the next run sees it unchanged.
  fs::path temp = target;
  // Staying in the same folder keeps the rename on one file system. A .tmp file left by an
  // interrupted run is overwritten here, or removed by Prune in the managed folders.
  temp += ".tmp";
  fs::copy_file(out.source, temp, fs::copy_options::overwrite_existing, ec);
  // Each step runs only if the one before it left ec clear, so a failed copy never replaces the
  // target.
  if (!ec) fs::last_write_time(temp, fs::last_write_time(out.source, ec), ec);
  if (!ec) fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp);
    error = "Couldn't copy " + out.source.string() + " to " + target.string() + ": " + ec.message();
    return false;
  }
  ++written;
  return true;
}

// Removes the files of a managed folder that this run did not produce, then the folders left empty.
void Prune(const fs::path& root, const fs::path& dir, const OutputSet& keep, int& removed) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  // Paths are gathered first and deleted afterwards, since removing entries during the walk could
  // upset the iterator.
  std::vector<fs::path> files, dirs;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec)) dirs.push_back(it->path());
    else files.push_back(it->path());
  }
  for (const auto& f : files)
    if (!keep.contains(f.lexically_relative(root).generic_string()) && fs::remove(f, ec)) ++removed;
  // Reverse order puts "a/b" before "a", so a folder that only held empty folders is itself empty
  // when its turn comes.
  std::sort(dirs.rbegin(), dirs.rend());
  for (const auto& d : dirs)
    if (fs::is_empty(d, ec)) fs::remove(d, ec);
}

}  // namespace

// Returns false with error set for a malformed catalogue.json, a digest that cannot be computed or
// a file that cannot be placed. A resource the catalog refuses, or a song without audio, only adds
// a warning and is left out. The first two failures come before any output is written, so they
// leave the old tree as it was.
bool BundlePacker::Pack(Report& report, std::string& error) {
  const fs::path build = _options.buildDir, out = _options.outDir, server = _options.serverDir;
  ContentCatalog catalog;
  OutputSet outFiles, serverFiles;
  std::string why;
  auto warn = [&](std::string text) { report.warnings.push_back(std::move(text)); };

  // Built-in resources: every producer folder but songs; skins are laid out one folder per skin.
  std::map<std::string, fs::path> resources;
  std::error_code ec;
  std::vector<fs::path> tops;
  for (fs::directory_iterator it(build, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec) && !Hidden(it->path().filename())) tops.push_back(it->path());
  std::sort(tops.begin(), tops.end());
  for (const auto& top : tops) {
    std::string name = top.filename().string();
    // Songs are handled further down, where each needs a catalogue record.
    if (name == "songs") continue;
    for (const auto& rel : FilesBelow(top)) {
      // "skins/dark/board.png" becomes "dark/board.png", while "ui/logo.png" keeps its folder. A
      // file lying directly in skins keeps the "skins/" prefix.
      std::string path = name == "skins" && rel.find('/') != std::string::npos ? rel : name + "/" + rel;
      resources[path] = top / rel;
    }
  }
  for (const auto& dir : _options.resourceDirs)
    for (const auto& rel : FilesBelow(dir)) {
      if (resources.contains(rel)) warn("resource " + rel + " of " + dir + " replaces a produced one");
      // Assignment overwrites, so a later folder wins over an earlier one and over the build
      // folder.
      resources[rel] = fs::path(dir) / rel;
    }
  if (!resources.empty()) catalog.AddBundle({"resources", false, "resources", "", 0, ""}, &why);
  for (const auto& [rel, source] : resources) {
    if (!ContentCatalog::IsSafeRelativePath(rel) || !catalog.AddEntry({kEditionPrefix + rel, "resources", rel, TypeOfExtension(rel)}, &why)) {
      warn("resource " + rel + " left out: " + why);
      continue;
    }
    // Reached only once the catalog has accepted the entry, so no file is placed that the
    // catalogue does not name.
    outFiles["resources/" + rel] = {source, "", false};
    ++report.resources;
  }

  // Songs: the database of catalogue and charts, and each song's audio, shipped or remote.
  DigestCache digests(build / ".bundle_pack_state.json");
  // Stands in when catalogue.json is absent, so the database still holds a valid, empty track
  // list.
  std::string catalogueText = R"({"arrTracks":[]})";
  nlohmann::ordered_json charts = nlohmann::ordered_json::array();
  const fs::path songs = build / "songs";
  if (auto text = Platform::ReadFile((songs / "catalogue.json").string())) {
    catalogueText = *text;
    auto doc = nlohmann::json::parse(catalogueText, nullptr, false);
    if (!doc.is_object() || !doc.contains("arrTracks") || !doc["arrTracks"].is_array()) {
      error = (songs / "catalogue.json").string() + " is not a song catalogue ({\"arrTracks\": [...]})";
      return false;
    }
    std::set<std::string> seen;
    for (const auto& record : doc["arrTracks"]) {
      std::string song = record.is_object() ? record.value("song", "") : "";
      std::string code = record.is_object() ? record.value("code", "") : "";
      // The name becomes part of file paths below, so it must be a single safe path component.
      if (song.empty() || song.find('/') != std::string::npos || !ContentCatalog::IsSafeRelativePath(song)) {
        warn("song record '" + code + "' has no usable \"song\" name; it has no chart and no audio");
        continue;
      }
      // The first record of a song decides; later ones with the same name are skipped without a
      // warning.
      if (!seen.insert(song).second) continue;
      ++report.songs;
      // A missing chart does not stop the song; its audio is still packed.
      if (auto chart = Platform::ReadFile((songs / "charts" / (song + ".json")).string()))
        charts.push_back({{"name", song}, {"text", std::move(*chart)}});
      else
        warn("song '" + song + "' has no chart (songs/charts/" + song + ".json)");
      const fs::path audio = songs / "audio" / (song + ".ogg");
      if (!fs::is_regular_file(audio, ec)) {
        warn("song '" + song + "' has no audio (songs/audio/" + song + ".ogg)");
        continue;
      }
      const std::string key = std::string(kEditionPrefix) + "Songs/" + song + ".ogg";
      // A song to download gets a bundle of its own, with the size and digest of its audio, and
      // its file goes to the server tree. The others share the bundle "songs" in the output tree.
      if (record.value("toDownload", false) == true) {
        std::string digestError;
        auto digest = digests.Of(audio, digestError);
        if (!digest) {
          error = digestError;
          return false;
        }
        std::string bundle = BundleNameFor(song, catalog);
        std::string remote = "songs/" + song + ".ogg";
        if (!catalog.AddBundle({bundle, true, "", remote, static_cast<std::int64_t>(fs::file_size(audio)), *digest}, &why) ||
            !catalog.AddEntry({key, bundle, "", "audio"}, &why)) {
          warn("song '" + song + "' left out: " + why);
          continue;
        }
        serverFiles[remote] = {audio, "", false};
        ++report.remoteSongs;
      } else {
        // Added with the first shipped song, so a set without shipped songs has no empty bundle.
        if (!catalog.Bundle("songs")) catalog.AddBundle({"songs", false, "bundles/songs", "", 0, ""}, &why);
        if (!catalog.AddEntry({key, "songs", song + ".ogg", "audio"}, &why)) {
          warn("song '" + song + "' left out: " + why);
          continue;
        }
        outFiles["bundles/songs/" + song + ".ogg"] = {audio, "", false};
      }
    }
  } else {
    warn("no song catalogue (songs/catalogue.json): the song database is empty");
  }
  nlohmann::ordered_json database;
  // The track list is stored as a string holding JSON text, exactly as read, and not as a nested
  // object. The chart texts are stored the same way.
  database["m_JsonListSongs"] = catalogueText;
  database["m_JsonSongs"] = std::move(charts);
  catalog.AddBundle({"songdatabase", false, "bundles/songdatabase", "", 0, ""}, &why);
  catalog.AddEntry({kSongDataBaseKey, "songdatabase", "SongDataBase.json", "SongDataBase"}, &why);
  outFiles["bundles/songdatabase/SongDataBase.json"] = {{}, database.dump(), true};

  // Files first, the catalogue last, so a catalogue never names a file that is not there yet.
  for (const auto& [rel, output] : outFiles)
    if (!Place(out / rel, output, report.filesWritten, error)) return false;
  for (const auto& [rel, output] : serverFiles)
    if (!Place(server / rel, output, report.filesWritten, error)) return false;
  // Runs only after every file is in place, so a failed Place removes nothing. In the output
  // folder just these two subfolders are managed.
  Prune(out, out / "bundles", outFiles, report.filesRemoved);
  Prune(out, out / "resources", outFiles, report.filesRemoved);
  // The whole server folder is managed: anything in it that this run did not plan is deleted, so
  // nothing else should be kept there.
  Prune(server, server, serverFiles, report.filesRemoved);
  if (!Place(out / ContentCatalog::kFileName, {{}, catalog.ToJson().dump(1), true}, report.filesWritten, error))
    return false;
  digests.Save();
  return true;
}

}  // namespace Kovo::Tools
