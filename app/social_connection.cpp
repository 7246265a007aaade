// The social managers behind the results screens' achievements, leaderboard, like and share buttons.
#include "app/service_connections.h"
#include "screens/results/social_connection.h"
#include "services/facebook_manager.h"
#include "services/social_manager.h"

namespace Kovo::App {
namespace {

// Looks the manager up again at each call instead of keeping a pointer, so one that appears later
// is still found. Without an instance the call does nothing, and the caller isn't told.
struct SocialManagers final : SocialConnection {
  void CheckAchievements() override {
    if (SocialManager* social = SocialManager::Instance()) social->CheckAchievements();
  }
  void SendScoreToLeaderboard() override {
    if (SocialManager* social = SocialManager::Instance()) social->SendScoreToLeaderboard();
  }
  void OpenPageToLike() override {
    if (FacebookManager* facebook = FacebookManager::Instance()) facebook->OpenPageToLike();
  }
  void ShareLink() override {
    if (FacebookManager* facebook = FacebookManager::Instance()) facebook->ShareLink();
  }
};

}  // namespace

// `installed` shares ownership from here on, which keeps the object alive until Clear() has
// dropped its token.
void ConnectSocial(InstalledConnections& installed) { installed.Install<SocialConnection>(std::make_shared<SocialManagers>()); }

}  // namespace Kovo::App
