#pragma once
// The game services' records on the desktop: the catalogue of achievements and leaderboards (a build
// setting, as a game-services console holds it) and, in "game_services.json" of the SDK's folder, which
// achievements the player unlocked and the best score on each leaderboard. Used on the SDK's thread;
// each change is written at once (temporary file, then rename). A damaged file reads as empty, logged.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform {

struct GameServicesCatalogue {
  struct Entry {
    std::string id;
    nlohmann::json name;         // a text, or language code to text
    nlohmann::json description;  // the same; achievements only
  };
  std::vector<Entry> achievements;
  std::vector<Entry> leaderboards;

  // Reads {"achievements": [...], "leaderboards": [...]}; entries without a text id are skipped and
  // logged, and an unreadable text gives an empty catalogue.
  static GameServicesCatalogue Parse(const std::string& text);
  const Entry* FindAchievement(const std::string& id) const;
  const Entry* FindLeaderboard(const std::string& id) const;
};

class GameServicesStore {
 public:
  static constexpr const char* kFileName = "game_services.json";
  // The records of the file at `path`, where each change is written.
  explicit GameServicesStore(std::string path);
  // The records a file's text holds (any bytes: what is not a usable record is left out), saved at `path`.
  static GameServicesStore FromText(std::string path, std::string_view text);
  // The file's text of the records; FromText reads the same records back.
  std::string Text() const;

  // Marks the achievement unlocked; true when it was not before.
  bool Unlock(const std::string& id);
  bool IsUnlocked(const std::string& id) const;
  // Keeps the score when it beats the best; true when it does.
  bool Submit(const std::string& leaderboard, std::int64_t score);
  std::optional<std::int64_t> Best(const std::string& leaderboard) const;
  const std::map<std::string, std::string>& UnlockedAchievements() const { return _unlocked; }
  const std::map<std::string, std::int64_t>& BestScores() const { return _best; }

 private:
  struct FromTextTag {};
  GameServicesStore(std::string path, std::string_view text, FromTextTag);
  void Read(std::string_view text);
  void Save() const;
  std::string _path;
  std::map<std::string, std::string> _unlocked;  // id -> UTC time of the unlock
  std::map<std::string, std::int64_t> _best;
};

}  // namespace Platform
