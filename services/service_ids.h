#pragma once
// The per-account identifiers the facades and managers use: ad placements, achievements, the
// leaderboard and the social addresses. They are build settings (settings.json), not code; each
// accessor reads its setting, which holds the identifier named like the accessor.
#include <string>

namespace VessaCore {

class AdsIds {
 public:
  static std::string Rewarded_Mediation_Aug2020();       // rewarded video placement
  static std::string InterstitialRewarded();             // rewarded interstitial placement
  static std::string Banner_Mediation_Aug2020_Bottom();  // banner placement
  static bool EnableTesting();                           // test ads instead of real ones
};

class GPSIds {
 public:
  static std::string achievement_rookie();
  static std::string achievement_street_musician();
  static std::string achievement_rock_star();
  static std::string achievement_human_metronome();
  static std::string achievement_star_player();
  static std::string leaderboard_best_scores();
};

class FacebookIds {
 public:
  static constexpr const char* ComponentId = "Facebook";
  static constexpr bool Enable = true;
  // The social page's web address, the same page in the social app's own address scheme, and the
  // game's store page address that sharing sends.
  static std::string PageUrl();
  static std::string PageUrlFacebookProtocol();
  static std::string GameUrlToShare();
};

}  // namespace VessaCore
