// The social managers behind the results screens' achievements, leaderboard, like and share hooks.
#include "app/service_connections.h"
#include "screens/ingame/results_services.h"
#include "services/facebook_manager.h"
#include "services/social_manager.h"

namespace Kovo::App {

void ConnectSocial() {
  ResultsServices::CheckAchievementsHook = [] {
    if (SocialManager* social = SocialManager::Instance()) social->CheckAchievements();
  };
  ResultsServices::SendScoreToLeaderboardHook = [] {
    if (SocialManager* social = SocialManager::Instance()) social->SendScoreToLeaderboard();
  };
  ResultsServices::OpenPageToLikeHook = [] {
    if (FacebookManager* facebook = FacebookManager::Instance()) facebook->OpenPageToLike();
  };
  ResultsServices::ShareLinkHook = [] {
    if (FacebookManager* facebook = FacebookManager::Instance()) facebook->ShareLink();
  };
}

void DisconnectSocial() {
  ResultsServices::CheckAchievementsHook = nullptr;
  ResultsServices::SendScoreToLeaderboardHook = nullptr;
  ResultsServices::OpenPageToLikeHook = nullptr;
  ResultsServices::ShareLinkHook = nullptr;
}

}  // namespace Kovo::App
