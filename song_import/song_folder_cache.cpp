/*
 * Lists the song folders on disk with a key and a fingerprint each, and turns remembered import
 * results into JSON text and back. Scan gives the present state, Parse the remembered one; both
 * carry the same key and fingerprint fields, so a caller can match them. No state is kept here,
 * and the cache file itself is read and written by the caller. Parse drops whatever it cannot rely
 * on, since a dropped entry costs only a fresh import.
 */
#include "song_import/song_folder_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

#include "song_import/midi_chart_reader.h"
#include "song_import/song_code.h"
#include "song_import/text_encoding.h"

namespace Kovo {

namespace fs = std::filesystem;

namespace {

// 2: a broken folder keeps the kind of its problem too.
constexpr int kVersion = 2;

// FNV-1a, 64 bits: enough to tell a changed folder from an unchanged one, which is all the fingerprint is for.
std::uint64_t Hash(std::uint64_t hash, std::string_view bytes) {
  // Takes the hash so far, so calls can be chained over several pieces. The multiplication wraps
  // at 64 bits, as FNV expects.
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

std::string Hex(std::uint64_t value) {
  // Sixteen digits and the terminator; the zero padding keeps the width fixed.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

bool IsText(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string();
}

}  // namespace

std::string SongFolderCache::KeyOf(std::string_view folderName) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string key;
  key.reserve(folderName.size() * 2);
  for (unsigned char c : folderName) {
    // High half first: the bytes of "Ab" are 0x41 and 0x62, so the key is "4162". The unsigned
    // char keeps the index within 0 to 15 for bytes above 0x7F.
    key += kDigits[c >> 4];
    key += kDigits[c & 15];
  }
  return key;
}

std::string SongFolderCache::Fingerprint(const fs::path& folder) {
  std::error_code ec;
  std::vector<std::string> lines;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    // A file whose type, size or time cannot be read is left out and does not fail the whole
    // folder.
    if (!it->is_regular_file(fileError)) continue;
    const auto size = it->file_size(fileError);
    if (fileError) continue;
    const auto written = it->last_write_time(fileError);
    if (fileError) continue;
    // A file name cannot hold a zero byte, so the fields cannot run together: name "a1" with size
    // 2 differs from name "a" with size 12.
    lines.push_back(it->path().filename().string() + '\0' + std::to_string(size) + '\0' +
                    std::to_string(written.time_since_epoch().count()));
  }
  // An error also ends the loop. Hashing the part listed so far would look like a folder with
  // fewer files, so the result is empty instead.
  if (ec) return "";
  // Directory order is unspecified; without the sort an unchanged folder could get another
  // fingerprint.
  std::sort(lines.begin(), lines.end());
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::string& line : lines) hash = Hash(Hash(hash, line), std::string_view("\n", 1));
  // An empty folder still gives a text ending in "-0", which keeps it apart from the empty answer
  // for an unreadable one.
  return Hex(hash) + "-" + std::to_string(lines.size());
}

std::vector<SongFolderOnDisk> SongFolderCache::Scan(const fs::path& songsDir) {
  std::vector<SongFolderOnDisk> folders;
  std::error_code ec;
  for (fs::directory_iterator it(songsDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code dirError;
    // This follows links, so a link to a folder counts as a folder.
    if (!it->is_directory(dirError)) continue;
    const std::string raw = it->path().filename().string();
    if (raw.empty() || raw.front() == '.') continue;
    SongFolderOnDisk folder;
    folder.path = it->path();
    folder.key = KeyOf(raw);
    // Folder names are bytes: a pack unzipped from another system may name its folders in a code page.
    folder.name = Tools::DecodeText(raw);
    folder.fingerprint = Fingerprint(it->path());
    folders.push_back(std::move(folder));
  }
  std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
  return folders;
}

std::vector<SongFolderEntry> SongFolderCache::Parse(std::string_view text) {
  std::vector<SongFolderEntry> entries;
  // With exceptions off, broken text gives a discarded value, which fails the object test below.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return entries;
  const auto version = json.find("version");
  // Any other version drops the whole cache. The type is tested first because get throws on a
  // value that is not a number.
  if (version == json.end() || !version->is_number_integer() || version->get<long long>() != kVersion) return entries;
  const auto folders = json.find("folders");
  if (folders == json.end() || !folders->is_array()) return entries;
  for (const auto& item : *folders) {
    if (!item.is_object()) continue;
    // These tests must come before the reads below: operator[] on a const object has no defined
    // result for a missing key.
    if (!IsText(item, "key") || !IsText(item, "print") || !IsText(item, "name") || !IsText(item, "error")) continue;
    SongFolderEntry entry;
    entry.key = item["key"].get<std::string>();
    entry.fingerprint = item["print"].get<std::string>();
    entry.name = item["name"].get<std::string>();
    entry.error = item["error"].get<std::string>();
    if (!entry.error.empty()) {
      // A broken folder always has a kind of problem; one not named (or named as none) is "other".
      entry.problem = IsText(item, "problem") ? Tools::ImportProblemFromString(item["problem"].get<std::string>())
                                              : Tools::ImportProblem::Other;
      if (entry.problem == Tools::ImportProblem::None) entry.problem = Tools::ImportProblem::Other;
    }
    // Fingerprint returns empty for a folder it could not read, so an empty print identifies no
    // set of files.
    if (entry.key.empty() || entry.fingerprint.empty()) continue;
    if (entry.error.empty()) {
      // A playable entry needs its record and its chart; without them the folder imports again.
      const auto record = item.find("record");
      if (record == item.end() || !IsText(item, "chart")) continue;
      std::string why;
      auto parsed = Tools::CatalogueRecord::FromJson(*record, why);
      // The code goes on to name files, so a stored one must pass the same test as in the
      // importer.
      if (!parsed || !Tools::SongCode::Problem(parsed->code).empty()) continue;
      // The upper limit is the one the importer applies to the audio. The finite test is needed
      // because NaN passes both comparisons.
      if (!std::isfinite(parsed->duration) || parsed->duration <= 0 || parsed->duration > Tools::MidiChartReader::kMaxSeconds)
        continue;
      entry.record = std::move(*parsed);
      entry.chart = item["chart"].get<std::string>();
      if (entry.chart.empty()) continue;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string SongFolderCache::Write(const std::vector<SongFolderEntry>& entries) {
  nlohmann::ordered_json folders = nlohmann::ordered_json::array();
  for (const SongFolderEntry& entry : entries) {
    nlohmann::ordered_json item;
    item["key"] = entry.key;
    item["print"] = entry.fingerprint;
    item["name"] = entry.name;
    item["error"] = entry.error;
    // The error text decides the shape, as in Parse. An error whose problem is None is written
    // with an empty name here and comes back as Other.
    if (!entry.error.empty()) item["problem"] = std::string(Tools::ToString(entry.problem));
    if (entry.error.empty()) {
      item["record"] = entry.record.ToJson();
      item["chart"] = entry.chart;
    }
    folders.push_back(std::move(item));
  }
  nlohmann::ordered_json document;
  document["version"] = kVersion;
  document["folders"] = std::move(folders);
  // Every text here is UTF-8 already (the importer's outputs, decoded names); replacing is the safe answer to a
  // byte that is not, instead of an exception.
  return document.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace Kovo
