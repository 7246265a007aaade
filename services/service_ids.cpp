/*
 * Reads each identifier from the build settings at the moment it is asked for. No value is kept
 * here, so each call makes a new lookup, and the string ones return their own std::string. Keys
 * and accessor names differ, so renaming one side does not rename the other.
 */
#include "services/service_ids.h"

#include "platform/core/build_settings.h"

namespace VessaCore {
namespace {

// The one path for the text settings. A mistyped key still compiles, because keys are plain
// strings matched only at run time.
std::string Setting(const char* key) { return Platform::BuildSettings::GetString(key); }

}  // namespace

std::string AdsIds::Rewarded_Mediation_Aug2020() { return Setting("adPlacementRewarded"); }
std::string AdsIds::InterstitialRewarded() { return Setting("adPlacementRewardedInterstitial"); }
std::string AdsIds::Banner_Mediation_Aug2020_Bottom() { return Setting("adPlacementBanner"); }
bool AdsIds::EnableTesting() { return Platform::BuildSettings::GetBool("adsEnableTesting", false); }

std::string GPSIds::achievement_rookie() { return Setting("achievementRookie"); }
std::string GPSIds::achievement_street_musician() { return Setting("achievementStreetMusician"); }
std::string GPSIds::achievement_rock_star() { return Setting("achievementRockStar"); }
std::string GPSIds::achievement_human_metronome() { return Setting("achievementHumanMetronome"); }
std::string GPSIds::achievement_star_player() { return Setting("achievementStarPlayer"); }
std::string GPSIds::leaderboard_best_scores() { return Setting("leaderboardBestScores"); }

std::string FacebookIds::PageUrl() { return Setting("socialPageUrl"); }
std::string FacebookIds::PageUrlFacebookProtocol() { return Setting("socialPageAppUrl"); }
std::string FacebookIds::GameUrlToShare() { return Setting("gameUrlToShare"); }

}  // namespace VessaCore
