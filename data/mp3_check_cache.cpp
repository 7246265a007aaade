/*
 * Known answers are held in a map by path and count only while the file's size and modification
 * time still match. Loading fills the map without marking it changed; Put and KeepOnly mark it,
 * and Save writes the file only then. Call Save after the scan's updates, since nothing else here
 * writes to disk.
 */
#include "data/mp3_check_cache.h"

#include <nlohmann/json.hpp>

#include "platform/core/file_util.h"
#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace Kovo {

Mp3CheckCache::Mp3CheckCache(std::string file) : _file(std::move(file)) {
  if (_file.empty()) return;
  const auto text = Platform::ReadFile(_file);
  if (text && !Read(*text)) Platform::Log::Warning("The MP3 check cache ", _file, " is damaged; every file is checked again");
}

Mp3CheckCache Mp3CheckCache::FromText(std::string_view text) {
  Mp3CheckCache cache;
  cache.Read(text);
  return cache;
}

bool Mp3CheckCache::Read(std::string_view text) {
  // With exceptions turned off, a syntax error gives a discarded value, which is no object and so
  // fails the next test before any entry is added.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (!document.is_object() || !document.contains("files") || !document["files"].is_array()) return false;
  for (const nlohmann::json& item : document["files"]) {
    // An entry is path, size, modification time and answer, as in ["a.mp3", 100, -5, true]. A
    // negative time is accepted, a negative size is not.
    if (!item.is_array() || item.size() != 4 || !item[0].is_string() || !item[1].is_number_unsigned() ||
        !item[2].is_number_integer() || !item[3].is_boolean())
      continue;
    _entries[item[0].get<std::string>()] = {item[1].get<std::uint64_t>(), item[2].get<std::int64_t>(), item[3].get<bool>()};
  }
  return true;
}

std::string Mp3CheckCache::Text() const {
  nlohmann::json files = nlohmann::json::array();
  for (const auto& [path, entry] : _entries) {
    // The JSON writer refuses text that is not UTF-8; such a file is simply checked again next time.
    if (!Platform::Utf8::IsValid(path)) continue;
    files.push_back({path, entry.size, entry.modified, entry.valid});
  }
  return nlohmann::json{{"files", files}}.dump();
}

std::optional<bool> Mp3CheckCache::Find(const std::string& path, std::uint64_t size, std::int64_t modified) const {
  const auto it = _entries.find(path);
  // A file that grew from 100 to 101 bytes gets no answer, even with its time unchanged, and so
  // has to be checked again.
  if (it == _entries.end() || it->second.size != size || it->second.modified != modified) return std::nullopt;
  return it->second.valid;
}

void Mp3CheckCache::Put(const std::string& path, std::uint64_t size, std::int64_t modified, bool valid) {
  _entries[path] = {size, modified, valid};
  _changed = true;
}

void Mp3CheckCache::KeepOnly(const std::unordered_set<std::string>& present) {
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (present.count(it->first)) {
      ++it;
    } else {
      it = _entries.erase(it);
      _changed = true;
    }
  }
}

bool Mp3CheckCache::Save() {
  if (!_changed || _file.empty()) return true;
  std::string error;
  if (!Platform::WriteFileAtomic(_file, Text(), false, &error)) {
    Platform::Log::Warning("The MP3 check cache could not be written: ", error);
    return false;
  }
  // The mark is cleared only after a successful write, so a failed one is tried again at the next
  // Save.
  _changed = false;
  return true;
}

}  // namespace Kovo
