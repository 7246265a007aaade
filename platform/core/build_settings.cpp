/*
 * Answers lookups of configuration values from one JSON object held in memory and shared by all
 * callers. Each getter goes through Find, which reads the content folder's file on the first
 * access, so the content path has to be set before then. A getter returns its fallback both for an
 * absent key and for a value of another type. LoadFrom and LoadFromText replace the whole object,
 * while Set changes one key in it.
 */
#include "platform/core/build_settings.h"

#include <climits>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/application.h"
#include "platform/core/file_util.h"
#include "platform/core/log.h"

namespace Platform {
namespace {

struct SettingsState {
  nlohmann::json values = nlohmann::json::object();
  bool loaded = false;
};

SettingsState& State() {
  static SettingsState state;
  return state;
}

// Parsing runs with exceptions off, so malformed text gives a discarded value; that fails the
// object test just as a valid list such as [1, 2] does. On failure the values stay as they were,
// which is why both load functions empty them first.
bool ReadText(SettingsState& s, std::string_view text, std::string_view source) {
  s.loaded = true;
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    Log::Error("Build settings file ", source, " is not a JSON object; using defaults");
    return false;
  }
  s.values = std::move(doc);
  return true;
}

bool ReadInto(SettingsState& s, const std::string& path) {
  // Marked before the read, so a missing file is tried and logged once rather than on every
  // lookup, until Reset.
  s.loaded = true;
  auto text = ReadFile(path);
  if (!text) {
    Log::Warning("Build settings file ", path, " not found; using defaults");
    return false;
  }
  return ReadText(s, *text, path);
}

// The pointer leads into the shared object: use it before the next Set, load or Reset.
const nlohmann::json* Find(std::string_view key) {
  SettingsState& s = State();
  if (!s.loaded) ReadInto(s, (std::filesystem::path(Application::ContentPath()) / BuildSettings::kFileName).string());
  auto it = s.values.find(key);
  return it == s.values.end() ? nullptr : &*it;
}

}  // namespace

std::string BuildSettings::GetString(std::string_view key, std::string_view fallback) {
  const nlohmann::json* v = Find(key);
  return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

// A number written as 5.0 is a floating value and gives the fallback, as does 9223372036854775808,
// one above LLONG_MAX.
long long BuildSettings::GetInt(std::string_view key, long long fallback) {
  const nlohmann::json* v = Find(key);
  // An unsigned value beyond the range of long long would wrap to a negative one.
  bool fits = v && v->is_number_integer() &&
              (!v->is_number_unsigned() || v->get<unsigned long long>() <= static_cast<unsigned long long>(LLONG_MAX));
  return fits ? v->get<long long>() : fallback;
}

bool BuildSettings::GetBool(std::string_view key, bool fallback) {
  const nlohmann::json* v = Find(key);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

bool BuildSettings::Has(std::string_view key) { return Find(key) != nullptr; }

std::string BuildSettings::GetJsonText(std::string_view key) {
  const nlohmann::json* v = Find(key);
  return v ? v->dump() : std::string();
}

bool BuildSettings::LoadFrom(const std::string& path) {
  SettingsState& s = State();
  s.values = nlohmann::json::object();
  return ReadInto(s, path);
}

bool BuildSettings::LoadFromText(std::string_view text, std::string_view source) {
  SettingsState& s = State();
  s.values = nlohmann::json::object();
  return ReadText(s, text, source);
}

void BuildSettings::Set(std::string_view key, std::string_view value) {
  Find(key);  // loads the file first, so the override is not lost to a later lazy read
  // Stored as a JSON string whatever it looks like: after an override with "80", GetString returns
  // "80" but GetInt returns its fallback.
  State().values[std::string(key)] = std::string(value);
}

void BuildSettings::Reset() {
  State().values = nlohmann::json::object();
  State().loaded = false;
}

}  // namespace Platform
