#pragma once
// Game services for the player: signs in when created, unlocks the achievements whose conditions the
// player's results meet (every check sends them again: nothing remembers an unlock), posts the total
// score to the leaderboard and opens the services' own views. A long-lived component.
#include "platform/core/component.h"

namespace Kovo {

class SocialManager : public Platform::Component {
 public:
  static SocialManager* Instance() { return instance; }

  // Each logs its own name, then unlocks its achievement in analytics and in the game services.
  void UnlockRookie();
  void UnlockStreetMusician();
  void UnlockRockStar();
  void UnlockHumanMetronome();
  void UnlockStarPlayer();
  // Runs every achievement test over the per-song results; a test passed by as many records as the
  // catalogue has songs unlocks its achievement.
  void CheckAchievements();
  void ShowAchievements();
  void ShowLeaderboard();
  // Posts the player's total score to the best-scores leaderboard.
  void SendScoreToLeaderboard();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline SocialManager* instance = nullptr;
};

}  // namespace Kovo
