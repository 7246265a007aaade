/*
 * Reads the catalogue of achievements and leaderboards, and keeps the player's unlocks and best
 * scores in a JSON file. A store reads its file once, when it is constructed, and then answers
 * from two maps in memory. Unlock and Submit change a map first and then write the whole file
 * again through Save; calls that change nothing don't touch the file. The store doesn't ask the
 * catalogue whether an id exists, so callers check that first.
 */
#include "platform/vessa/records/game_services_store.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/core/file_util.h"
#include "platform/core/log.h"

namespace Platform {
namespace {

constexpr size_t kMaximumIdLength = 256;

bool GoodId(const nlohmann::json& id) {
  // The type is tested first because get_ref throws on a value that isn't a string. The length
  // counts bytes, not characters.
  return id.is_string() && !id.get_ref<const std::string&>().empty() && id.get_ref<const std::string&>().size() <= kMaximumIdLength;
}

std::vector<GameServicesCatalogue::Entry> Entries(const nlohmann::json& list, const char* what) {
  std::vector<GameServicesCatalogue::Entry> entries;
  // A missing or mistyped list gives no entries and no message; only single bad entries are
  // logged.
  if (!list.is_array()) return entries;
  for (const auto& item : list) {
    if (!item.is_object() || !item.contains("id") || !GoodId(item["id"])) {
      Log::Warning("Game services catalogue: an entry of ", what, " has no usable id and is left out");
      continue;
    }
    // An entry without a name shows its id instead. Name and description stay as JSON, since each
    // may be one text or a text for each language.
    entries.push_back({item["id"].get<std::string>(), item.value("name", nlohmann::json(item["id"])),
                       item.value("description", nlohmann::json(""))});
  }
  return entries;
}

std::string NowUtc() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  // gmtime_r fills the local tm, where gmtime would use a buffer shared by all threads.
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

}  // namespace

GameServicesCatalogue GameServicesCatalogue::Parse(const std::string& text) {
  GameServicesCatalogue catalogue;
  if (text.empty()) return catalogue;
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) {
    Log::Warning("Game services catalogue is not a JSON object; there are no achievements or leaderboards");
    return catalogue;
  }
  // A missing section becomes a JSON null, which Entries turns into an empty list.
  catalogue.achievements = Entries(json.value("achievements", nlohmann::json()), "achievements");
  catalogue.leaderboards = Entries(json.value("leaderboards", nlohmann::json()), "leaderboards");
  return catalogue;
}

// The pointer leads into the vector, so it holds only while the catalogue stays alive and
// unchanged. With a repeated id the first entry is found.
const GameServicesCatalogue::Entry* GameServicesCatalogue::FindAchievement(const std::string& id) const {
  for (const auto& e : achievements)
    if (e.id == id) return &e;
  return nullptr;
}

const GameServicesCatalogue::Entry* GameServicesCatalogue::FindLeaderboard(const std::string& id) const {
  for (const auto& e : leaderboards)
    if (e.id == id) return &e;
  return nullptr;
}

GameServicesStore::GameServicesStore(std::string path) : _path(std::move(path)) {
  // With no file to read the store starts empty, and without the warning a damaged file gets.
  if (auto text = ReadFile(_path)) Read(*text);
}

GameServicesStore::GameServicesStore(std::string path, std::string_view text, FromTextTag) : _path(std::move(path)) {
  Read(text);
}

GameServicesStore GameServicesStore::FromText(std::string path, std::string_view text) {
  return GameServicesStore(std::move(path), text, FromTextTag{});
}

// Damaged text leaves the maps empty but writes nothing: the file on disk stays as it is until the
// next change replaces it.
void GameServicesStore::Read(std::string_view text) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) {
    Log::Warning("Game services file ", _path, " is damaged; it starts again empty");
    return;
  }
  // An id whose time isn't a text still counts as unlocked, with an empty time, so the player
  // doesn't lose the achievement.
  if (auto it = json.find("achievements"); it != json.end() && it->is_object())
    for (const auto& [id, time] : it->items())
      if (GoodId(nlohmann::json(id))) _unlocked[id] = time.is_string() ? time.get<std::string>() : "";
  if (auto it = json.find("leaderboards"); it != json.end() && it->is_object())
    for (const auto& [id, score] : it->items())
      if (GoodId(nlohmann::json(id)) && score.is_number_integer() && !score.is_number_unsigned())
        _best[id] = score.get<std::int64_t>();
}

bool GameServicesStore::Unlock(const std::string& id) {
  // emplace leaves an existing entry alone, so a repeated unlock keeps the first time and writes
  // no file.
  if (!_unlocked.emplace(id, NowUtc()).second) return false;
  Save();
  return true;
}

bool GameServicesStore::IsUnlocked(const std::string& id) const { return _unlocked.contains(id); }

bool GameServicesStore::Submit(const std::string& leaderboard, std::int64_t score) {
  auto it = _best.find(leaderboard);
  // An equal score isn't a new best: after 120, another 120 returns false and 121 returns true.
  // The first score on a board is taken whatever it is, even 0 or below.
  if (it != _best.end() && it->second >= score) return false;
  _best[leaderboard] = score;
  Save();
  return true;
}

std::optional<std::int64_t> GameServicesStore::Best(const std::string& leaderboard) const {
  auto it = _best.find(leaderboard);
  if (it == _best.end()) return std::nullopt;
  return it->second;
}

std::string GameServicesStore::Text() const {
  // Both sections are written even when empty. The maps are sorted by id, so the same records give
  // the same text.
  nlohmann::json json = {{"achievements", nlohmann::json::object()}, {"leaderboards", nlohmann::json::object()}};
  for (const auto& [id, time] : _unlocked) json["achievements"][id] = time;
  for (const auto& [id, score] : _best) json["leaderboards"][id] = score;
  return json.dump(2);
}

void GameServicesStore::Save() const {
  std::error_code ec;
  // The error is dropped here because a folder that couldn't be made shows up as a failed write
  // below, which is logged.
  std::filesystem::create_directories(std::filesystem::path(_path).parent_path(), ec);
  std::string error;
  // What is in memory stays right for this run; the next change tries the file again.
  if (!WriteFileAtomic(_path, Text(), true, &error)) Log::Warning("Game services: ", _path, " couldn't be written: ", error);
}

}  // namespace Platform
