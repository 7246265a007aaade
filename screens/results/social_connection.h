#pragma once
// The social services the results screen uses: game-service achievements and leaderboard (SocialManager)
// and the game's social page (FacebookManager). They install themselves here while they exist; without
// them the like and share buttons are hidden.
#include <string_view>

#include "platform/core/connection.h"

namespace Kovo {

struct SocialConnection : Platform::Connection<SocialConnection> {
  static constexpr std::string_view kSubsystem = "social services";

  virtual ~SocialConnection() = default;
  virtual void CheckAchievements() = 0;
  virtual void SendScoreToLeaderboard() = 0;
  virtual void OpenPageToLike() = 0;
  virtual void ShareLink() = 0;
};

}  // namespace Kovo
