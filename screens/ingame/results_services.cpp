/*
 * Passes requests from the results screens to whichever hooks are installed, so the screens need
 * no direct link to advertising, sound, social or rating code. The hooks are static and shared by
 * the whole program, and each call tests its hook first. With an empty hook a plain notification
 * does nothing, a scene change falls back on the engine's scene manager, the readiness question
 * answers false, and the two video calls log a warning.
 */
#include "screens/ingame/results_services.h"

#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace Kovo {

bool ResultsServices::ChangeScene(const std::string& scene) {
  if (ChangeSceneHook) {
    // The hook returns nothing, so true here means the request was handed over, not that the scene
    // loaded.
    ChangeSceneHook(scene);
    return true;
  }
  if (!Platform::World::HasCurrent()) return false;
  auto& scenes = Platform::SceneManager::Instance();
  // A second button pressed while the first change loads must not queue a second scene behind it.
  if (scenes.IsLoading()) {
    Platform::Log::Info("Scene change to ", scene, " ignored: a scene is already loading");
    return false;
  }
  return scenes.LoadSceneAsync(scene) != nullptr;
}

void ResultsServices::PlaySoundButton() {
  if (PlaySoundButtonHook) PlaySoundButtonHook();
}

void ResultsServices::PlaySoundButtonPlay() {
  if (PlaySoundButtonPlayHook) PlaySoundButtonPlayHook();
}

void ResultsServices::IsRewardedInterLoaded(std::function<void(bool loaded)> listener) {
  if (IsRewardedInterLoadedHook)
    IsRewardedInterLoadedHook(std::move(listener));
  else if (listener)
    listener(false);
}

// This hook and IsRewardedInterLoadedHook need to be installed together: a screen told that a
// video is ready waits for one of these callbacks before it goes on.
void ResultsServices::ShowRewardedInter(Callback onEarned, Callback onCancelled) {
  if (ShowRewardedInterHook)
    ShowRewardedInterHook(std::move(onEarned), std::move(onCancelled));
  else
    Platform::Log::Warning("A rewarded interstitial was asked for without advertising");
}

void ResultsServices::ShowRewarded(Callback onEarned, Callback onCancelled) {
  if (ShowRewardedHook)
    ShowRewardedHook(std::move(onEarned), std::move(onCancelled));
  else
    Platform::Log::Warning("A rewarded video was asked for without advertising");
}

void ResultsServices::CheckAchievements() {
  if (CheckAchievementsHook) CheckAchievementsHook();
}

void ResultsServices::SendScoreToLeaderboard() {
  if (SendScoreToLeaderboardHook) SendScoreToLeaderboardHook();
}

void ResultsServices::OpenPageToLike() {
  if (OpenPageToLikeHook) OpenPageToLikeHook();
}

void ResultsServices::ShareLink() {
  if (ShareLinkHook) ShareLinkHook();
}

void ResultsServices::ShowRatePrompt() {
  if (ShowRatePromptHook) ShowRatePromptHook();
}

void ResultsServices::HideRatePrompt() {
  if (HideRatePromptHook) HideRatePromptHook();
}

bool ResultsServices::IsRatePromptActive() { return IsRatePromptActiveHook && IsRatePromptActiveHook(); }

// A new hook has to be added here too, or it would survive the call and still be set in the next
// test.
void ResultsServices::Clear() {
  ChangeSceneHook = nullptr;
  PlaySoundButtonHook = nullptr;
  PlaySoundButtonPlayHook = nullptr;
  IsRewardedInterLoadedHook = nullptr;
  ShowRewardedInterHook = nullptr;
  ShowRewardedHook = nullptr;
  CheckAchievementsHook = nullptr;
  SendScoreToLeaderboardHook = nullptr;
  OpenPageToLikeHook = nullptr;
  ShareLinkHook = nullptr;
  ShowRatePromptHook = nullptr;
  HideRatePromptHook = nullptr;
  IsRatePromptActiveHook = nullptr;
}

}  // namespace Kovo
