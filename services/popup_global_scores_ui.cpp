/*
 * Passes each button click of the popup to SocialManager after logging it. The shared lookup may
 * find no manager, in which case the click ends with a warning.
 */
#include "services/popup_global_scores_ui.h"

#include "platform/core/log.h"
#include "services/social_manager.h"

namespace Kovo {
namespace {

// May return nullptr, so each handler tests the result before using it.
SocialManager* Social() {
  SocialManager* social = SocialManager::Instance();
  if (!social) Platform::Log::Warning("PopupGlobalScoresUI: there are no game services");
  return social;
}

}  // namespace

void PopupGlobalScoresUI::btnViewGlobalScores_click() {
  Platform::Log::Info("btnViewGlobalScores_click()");
  if (auto* social = Social()) social->ShowLeaderboard();
}

void PopupGlobalScoresUI::btnSubmitGlobalScores_click() {
  Platform::Log::Info("btnSubmitGlobalScores_click()");
  if (auto* social = Social()) social->SendScoreToLeaderboard();
}

void PopupGlobalScoresUI::btnShowAchievements_click() {
  Platform::Log::Info("btnShowAchievements_click()");
  if (auto* social = Social()) social->ShowAchievements();
}

}  // namespace Kovo
