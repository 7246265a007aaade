// The game services' records (platform/vessa/records/game_services_store.h): the player's "game_services.json",
// then after a NUL byte the catalogue setting. Both take any bytes. The records keep only usable ids
// (non-empty, at most 256 bytes, valid UTF-8), and their file form reads back as the same records; the
// catalogue keeps only entries with usable ids, and their names show as valid UTF-8 in every language.
#include <string>
#include <string_view>

#include "fuzz/checks/check_text.h"
#include "fuzz/checks/fuzz_checks.h"
#include "platform/vessa/records/game_services_store.h"
#include "platform/vessa/records/local_text.h"

namespace Kovo::Fuzz {
namespace {

using Platform::GameServicesCatalogue;
using Platform::GameServicesStore;

constexpr const char* kReader = "GameServicesStore";
// Where the records would be saved; the check never changes them, so nothing is written.
constexpr const char* kUnusedPath = "/nonexistent/game_services.json";

bool UsableId(const std::string& id) { return !id.empty() && id.size() <= 256 && ValidUtf8(id); }

void CheckEntries(const std::vector<GameServicesCatalogue::Entry>& entries) {
  for (const auto& entry : entries) {
    if (!UsableId(entry.id)) Broken("GameServicesCatalogue", "kept an entry without a usable id");
    for (const char* code : {"en", "fr", "ru", "xx"})
      for (const auto* text : {&entry.name, &entry.description})
        if (!ValidUtf8(Platform::VessaText::Pick(*text, code))) Broken("GameServicesCatalogue", "shows a name that is not UTF-8");
  }
}

}  // namespace

bool CheckGameServicesStore(const std::uint8_t* data, std::size_t size) {
  QuietLog();
  const auto [records, catalogueText] = SplitAtNul(std::string_view(reinterpret_cast<const char*>(data), size));
  const GameServicesStore store = GameServicesStore::FromText(kUnusedPath, records);
  for (const auto& [id, time] : store.UnlockedAchievements())
    if (!UsableId(id) || !ValidUtf8(time)) Broken(kReader, "kept an achievement without a usable id or time");
  for (const auto& [id, score] : store.BestScores())
    if (!UsableId(id)) Broken(kReader, "kept a score without a usable id");
  const std::string text = store.Text();
  const GameServicesStore again = GameServicesStore::FromText(kUnusedPath, text);
  if (again.UnlockedAchievements() != store.UnlockedAchievements() || again.BestScores() != store.BestScores())
    Broken(kReader, "the file form of the records reads back as other records");
  if (again.Text() != text) Broken(kReader, "the file form of the records changes when read and written again");

  const auto catalogue = GameServicesCatalogue::Parse(std::string(catalogueText));
  CheckEntries(catalogue.achievements);
  CheckEntries(catalogue.leaderboards);
  return !store.UnlockedAchievements().empty() || !store.BestScores().empty() || !catalogue.achievements.empty() ||
         !catalogue.leaderboards.empty();
}

}  // namespace Kovo::Fuzz
