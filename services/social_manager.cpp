/*
 * Decides which achievements the saved results have earned and passes identifiers and scores on to
 * the game services. One instance survives scene changes, and Awake signs in before that object
 * does anything else with the facade. CheckAchievements compares the player's records with the
 * song database and calls an unlock method for each test that holds. Those methods meet in one
 * helper, which reports to analytics and then to GPSFacade.
 */
#include "services/social_manager.h"

#include <algorithm>
#include <functional>

#include "data/save_data.h"
#include "songs_data/song_data_base.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "services/fire_base_manager.h"
#include "services/gps_facade.h"
#include "services/service_ids.h"

namespace Kovo {

using VessaCore::GPSFacade;
using VessaCore::GPSIds;

namespace {

void Unlock(const char* name, const std::string& id) {
  Platform::Log::Info(name);
  // Analytics is optional: without its manager the achievement is still unlocked in the game
  // services.
  if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogUnlockAchievement(id);
  GPSFacade::Instance().UnlockAchievement(id);
}

}  // namespace

void SocialManager::Awake() {
  // A duplicate, such as one from a scene loaded again, removes its own object and returns before
  // it can replace the instance or sign in twice.
  if (instance && instance != this) {
    Platform::GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  Platform::GameObject::DontDestroyOnLoad(&gameObject());
  // The facade's first use initialises the SDK's game-services side.
  GPSFacade::Instance().SignIn();
}

void SocialManager::OnDestroy() {
  // A destroyed duplicate also comes through here, and it must not clear the pointer to the
  // surviving instance.
  if (instance == this) instance = nullptr;
}

void SocialManager::UnlockRookie() { Unlock("UnlockRookie", GPSIds::achievement_rookie()); }
void SocialManager::UnlockStreetMusician() { Unlock("UnlockStreetMusician", GPSIds::achievement_street_musician()); }
void SocialManager::UnlockRockStar() { Unlock("UnlockRockStar", GPSIds::achievement_rock_star()); }
void SocialManager::UnlockHumanMetronome() { Unlock("UnlockHumanMetronome", GPSIds::achievement_human_metronome()); }
void SocialManager::UnlockStarPlayer() { Unlock("UnlockStarPlayer", GPSIds::achievement_star_player()); }

void SocialManager::CheckAchievements() {
  SaveData* save = SaveData::Instance();
  if (!save) return;
  const auto& results = save->PlayerValues().songsInfo;
  // With no results and an empty catalogue each test would compare 0 with 0 and unlock its
  // achievement.
  if (results.empty()) return;
  auto* database = Engine::SongsData::SongDataBase::Instance();
  if (!database) {
    Platform::Log::Warning("CheckAchievements: the song database is not loaded; nothing is checked");
    return;
  }
  size_t songs = 0;
  try {
    songs = database->TracksList().arrTracks.size();
  } catch (const std::exception& e) {
    Platform::Log::Warning("CheckAchievements: the catalogue cannot be read: ", e.what());
    return;
  }
  // Compares numbers, not song codes: with 10 songs in the catalogue, 10 passing records succeed
  // and 9 do not.
  auto allPass = [&](const std::function<bool(const SongInfo&)>& passes) {
    return static_cast<size_t>(std::count_if(results.begin(), results.end(), passes)) == songs;
  };
  // Tests the same three slots as the score checks below. One is enough for a song, so different
  // songs may pass in different slots.
  auto anySlot = [](const std::function<bool(int)>& test) { return test(0) || test(1) || test(2); };
  if (allPass([](const SongInfo& s) { return s.GetScore(0) > 0; })) UnlockRookie();
  if (allPass([](const SongInfo& s) { return s.GetScore(1) > 0; })) UnlockStreetMusician();
  if (allPass([](const SongInfo& s) { return s.GetScore(2) > 0; })) UnlockRockStar();
  if (allPass([&](const SongInfo& s) { return anySlot([&](int d) { return s.GetHitrate(d) >= 100; }); })) UnlockHumanMetronome();
  if (allPass([&](const SongInfo& s) { return anySlot([&](int d) { return s.GetStars(d) == 3; }); })) UnlockStarPlayer();
}

void SocialManager::ShowAchievements() { GPSFacade::Instance().ShowAchievements(); }

void SocialManager::ShowLeaderboard() { GPSFacade::Instance().ShowLeaderboards(); }

void SocialManager::SendScoreToLeaderboard() {
  SaveData* save = SaveData::Instance();
  GPSFacade::Instance().SendScoreToLeaderboard(GPSIds::leaderboard_best_scores(), save ? save->GetScore() : 0);
}

}  // namespace Kovo
