#pragma once
// The three buttons of the global-scores popup: the leaderboard, posting the score, the achievements.
#include "platform/core/component.h"

namespace Kovo {

class PopupGlobalScoresUI : public Platform::Component {
 public:
  void btnViewGlobalScores_click();
  void btnSubmitGlobalScores_click();
  void btnShowAchievements_click();
};

}  // namespace Kovo
