/*
 * Turns the catalogue's JSON text into checked maps of bundles and entries, and writes those maps
 * back as JSON. Parse passes each bundle and then each entry through AddBundle and AddEntry, the
 * calls a catalogue built in code uses too, so both ways obey the same rules. Bundles must be
 * added before the entries that name them, because AddEntry looks the bundle up. The first failure
 * ends Parse with its reason in `error`.
 */
#include "platform/content/content_catalog.h"

#include <algorithm>
#include <cctype>

#include "platform/net/sha256.h"

namespace Platform {
namespace {

// Returns false so that a check can report and refuse in one return statement; with a null `error`
// the text is dropped.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

std::string Lower(std::string text) {
  // The character is taken as unsigned because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

bool ContentCatalog::IsValidBundleName(std::string_view name) {
  // "." and ".." would pass the character test below, yet the name becomes a folder of the cache
  // path, where they would lead elsewhere.
  if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '_' || c == '-';
  });
}

bool ContentCatalog::IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.size() > 1000) return false;
  size_t start = 0;
  // The test is <= so that a trailing slash is caught: for "a/" the second round starts at 2, the
  // size, finds an empty part and refuses the path.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    // A backslash separates folders on Windows, so a part such as "a\.." would otherwise hide a
    // step upwards.
    for (unsigned char c : part)
      if (c < 0x20 || c == 0x7f || c == '\\') return false;
    start = end + 1;
  }
  return true;
}

bool ContentCatalog::AddBundle(ContentBundleInfo bundle, std::string* error) {
  if (!IsValidBundleName(bundle.name)) return Fail(error, "invalid bundle name '" + bundle.name + "'");
  if (_bundles.count(bundle.name)) return Fail(error, "bundle '" + bundle.name + "' is listed twice");
  if (bundle.remote) {
    if (!IsSafeRelativePath(bundle.remotePath))
      return Fail(error, "bundle '" + bundle.name + "' has an unsafe remote path '" + bundle.remotePath + "'");
    if (!Sha256::IsValidHex(bundle.sha256))
      return Fail(error, "bundle '" + bundle.name + "' has no valid SHA-256");
    if (bundle.size < 0) return Fail(error, "bundle '" + bundle.name + "' has a negative size");
    // Digests are later compared as plain text, so one letter case is kept here.
    bundle.sha256 = Lower(bundle.sha256);
  } else if (!IsSafeRelativePath(bundle.localFolder)) {
    return Fail(error, "bundle '" + bundle.name + "' has an unsafe folder '" + bundle.localFolder + "'");
  }
  std::string name = bundle.name;
  _bundles.emplace(std::move(name), std::move(bundle));
  return true;
}

bool ContentCatalog::AddEntry(ContentEntry entry, std::string* error) {
  if (entry.key.empty()) return Fail(error, "an entry has an empty key");
  if (entry.type.empty()) return Fail(error, "entry '" + entry.key + "' has no type");
  if (_entries.count(entry.key)) return Fail(error, "entry '" + entry.key + "' is listed twice");
  if (entry.type == "template") {
    if (!entry.bundle.empty() || !entry.path.empty())
      return Fail(error, "template entry '" + entry.key + "' cannot name a bundle or a path");
  } else {
    // An empty bundle name fails here as well, since AddBundle accepts no bundle without a name.
    const ContentBundleInfo* bundle = Bundle(entry.bundle);
    if (!bundle) return Fail(error, "entry '" + entry.key + "' names the unknown bundle '" + entry.bundle + "'");
    if (bundle->remote && !entry.path.empty())
      return Fail(error, "entry '" + entry.key + "' of the remote bundle '" + entry.bundle + "' cannot have a path");
    if (!bundle->remote && !IsSafeRelativePath(entry.path))
      return Fail(error, "entry '" + entry.key + "' has an unsafe path '" + entry.path + "'");
  }
  std::string key = entry.key;
  _entries.emplace(std::move(key), std::move(entry));
  return true;
}

std::optional<ContentCatalog> ContentCatalog::Parse(std::string_view json, std::string* error) {
  // With exceptions turned off, malformed text yields a discarded value, which the next test
  // reports.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Fail(error, "the catalogue is not a JSON object");
    return std::nullopt;
  }
  // The format may hold any JSON type: only the integer kFormat is this catalogue's.
  auto format = doc.find("format");
  if (format == doc.end() || !format->is_number_integer() || *format != kFormat) {
    Fail(error, "the catalogue has format " + (format == doc.end() ? std::string("(none)") : format->dump()) +
                    ", expected " + std::to_string(kFormat));
    return std::nullopt;
  }
  // A missing member and one of another type both read as empty text; AddBundle and AddEntry then
  // refuse it where the member is required.
  auto text = [](const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  ContentCatalog catalog;
  // Each choice yields a temporary that the const reference keeps alive; a missing member counts
  // as an empty object.
  const nlohmann::json& bundles = doc.contains("bundles") ? doc["bundles"] : nlohmann::json::object();
  const nlohmann::json& entries = doc.contains("entries") ? doc["entries"] : nlohmann::json::object();
  if (!bundles.is_object() || !entries.is_object()) {
    Fail(error, "the catalogue's \"bundles\" and \"entries\" must be objects");
    return std::nullopt;
  }
  for (auto it = bundles.begin(); it != bundles.end(); ++it) {
    if (!it->is_object()) {
      Fail(error, "bundle '" + it.key() + "' is not an object");
      return std::nullopt;
    }
    ContentBundleInfo b;
    b.name = it.key();
    // The mere presence of "remote" makes the bundle remote. If its value is no string, remotePath
    // stays empty and AddBundle refuses the bundle.
    b.remote = it->contains("remote");
    b.localFolder = text(*it, "local");
    b.remotePath = text(*it, "remote");
    b.sha256 = text(*it, "sha256");
    auto size = it->find("size");
    // A missing or non-integer size becomes 0, which AddBundle accepts.
    b.size = size != it->end() && size->is_number_integer() ? size->get<std::int64_t>() : 0;
    if (!catalog.AddBundle(std::move(b), error)) return std::nullopt;
  }
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (!it->is_object()) {
      Fail(error, "entry '" + it.key() + "' is not an object");
      return std::nullopt;
    }
    ContentEntry e{it.key(), text(*it, "bundle"), text(*it, "path"), text(*it, "type")};
    if (!catalog.AddEntry(std::move(e), error)) return std::nullopt;
  }
  return catalog;
}

nlohmann::ordered_json ContentCatalog::ToJson() const {
  // The ordered document keeps insertion order, and the maps iterate sorted by key, so equal
  // catalogues give equal text.
  nlohmann::ordered_json doc;
  doc["format"] = kFormat;
  nlohmann::ordered_json bundles = nlohmann::ordered_json::object();
  for (const auto& [name, b] : _bundles) {
    nlohmann::ordered_json o;
    if (b.remote) {
      o["remote"] = b.remotePath;
      o["size"] = b.size;
      o["sha256"] = b.sha256;
    } else {
      o["local"] = b.localFolder;
    }
    bundles[name] = std::move(o);
  }
  nlohmann::ordered_json entries = nlohmann::ordered_json::object();
  for (const auto& [key, e] : _entries) {
    nlohmann::ordered_json o;
    // Empty members are left out; Parse reads a missing member as empty text, so the entry comes
    // back unchanged.
    if (!e.bundle.empty()) o["bundle"] = e.bundle;
    if (!e.path.empty()) o["path"] = e.path;
    o["type"] = e.type;
    entries[key] = std::move(o);
  }
  doc["bundles"] = std::move(bundles);
  doc["entries"] = std::move(entries);
  return doc;
}

// The pointer leads into the map: it stays valid while other entries are added, but not beyond the
// catalogue's life.
const ContentEntry* ContentCatalog::Find(std::string_view key) const {
  auto it = _entries.find(key);
  return it == _entries.end() ? nullptr : &it->second;
}

const ContentBundleInfo* ContentCatalog::Bundle(std::string_view name) const {
  auto it = _bundles.find(name);
  return it == _bundles.end() ? nullptr : &it->second;
}

}  // namespace Platform
