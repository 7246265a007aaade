/*
 * Keeps preferences in one process-wide map that is filled from a JSON file on first use. Getters,
 * setters and Save reach the map through Loaded(), which triggers that read; later changes live in
 * memory until Save writes the whole map back. Each value carries its type in the variant and in
 * the file, so a key answers only to the getter of the type last stored.
 */
#include "platform/core/prefs.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/core/application.h"
#include "platform/core/file_util.h"
#include "platform/core/log.h"

namespace Platform {
namespace {

using Value = std::variant<int, float, std::string>;

struct PrefsState {
  // The transparent comparator lets find take a string_view without building a std::string.
  std::map<std::string, Value, std::less<>> values;
  bool loaded = false;
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

std::string FilePath() { return (std::filesystem::path(Application::PersistentDataPath()) / Prefs::kFileName).string(); }

// File form: {"key": {"int": 3}, "other": {"string": "x"}} so the type survives the round trip.
void Load(PrefsState& s) {
  // Set before reading, so a missing or unreadable file counts as loaded and is not tried again
  // until Reload.
  s.loaded = true;
  s.values.clear();
  auto text = ReadFile(FilePath());
  if (!text) return;
  // With exceptions turned off, bad JSON yields a discarded value, which the is_object test
  // rejects.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object()) {
    Log::Warning("Preferences file ", FilePath(), " is unreadable; starting with empty preferences");
    return;
  }
  for (auto& [key, entry] : doc.items()) {
    // Entries of another shape are skipped, so the next Save no longer contains them.
    if (!entry.is_object() || entry.size() != 1) continue;
    auto it = entry.begin();
    if (it.key() == "int" && it->is_number_integer()) s.values[key] = it->get<int>();
    else if (it.key() == "float" && it->is_number()) s.values[key] = it->get<float>();
    else if (it.key() == "string" && it->is_string()) s.values[key] = it->get<std::string>();
  }
}

PrefsState& Loaded() {
  PrefsState& s = State();
  if (!s.loaded) Load(s);
  return s;
}

template <typename T> T Get(std::string_view key, T fallback) {
  auto& v = Loaded().values;
  auto it = v.find(key);
  if (it == v.end()) return fallback;
  // A stored int 3 read as float gives the fallback; nothing is converted.
  if (auto* p = std::get_if<T>(&it->second)) return *p;
  return fallback;
}

}  // namespace

int Prefs::GetInt(std::string_view key, int fallback) { return Get<int>(key, fallback); }
float Prefs::GetFloat(std::string_view key, float fallback) { return Get<float>(key, fallback); }
std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
  return Get<std::string>(key, std::string(fallback));
}
void Prefs::SetInt(std::string_view key, int value) { Loaded().values[std::string(key)] = value; }
void Prefs::SetFloat(std::string_view key, float value) { Loaded().values[std::string(key)] = value; }
void Prefs::SetString(std::string_view key, std::string_view value) {
  Loaded().values[std::string(key)] = std::string(value);
}
bool Prefs::HasKey(std::string_view key) { return Loaded().values.find(key) != Loaded().values.end(); }
void Prefs::DeleteKey(std::string_view key) {
  auto& v = Loaded().values;
  if (auto it = v.find(key); it != v.end()) v.erase(it);
}
void Prefs::DeleteAll() { Loaded().values.clear(); }

bool Prefs::Save() {
  nlohmann::json doc = nlohmann::json::object();
  // Loaded() reads the file first if nothing has yet, so an early Save doesn't wipe the stored
  // entries.
  for (const auto& [key, value] : Loaded().values) {
    if (auto* i = std::get_if<int>(&value)) doc[key] = {{"int", *i}};
    else if (auto* f = std::get_if<float>(&value)) doc[key] = {{"float", *f}};
    else doc[key] = {{"string", std::get<std::string>(value)}};
  }
  std::string error;
  if (!WriteFileAtomic(FilePath(), doc.dump(1), false, &error)) {
    Log::Error("Preferences couldn't be saved to ", FilePath(), ": ", error);
    return false;
  }
  return true;
}

void Prefs::Reload() {
  // Drops unsaved changes; the file itself is read by the next access, not here.
  State().loaded = false;
  State().values.clear();
}

}  // namespace Platform
