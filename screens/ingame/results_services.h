#pragma once
// Connections from the results screens to subsystems that are built on their own: the scene flow, the menu
// sounds, advertising, social services and the rating prompt. Each hook is installed by its subsystem while
// that subsystem's Instance exists, and cleared when it goes; an empty hook means the subsystem is not there
// and the screens go on without it (no video is offered, no prompt shows). Remote configuration values are
// read through GameplayServices, which holds that connection for the whole game.
#include <functional>
#include <string>

namespace Kovo {

class ResultsServices {
 public:
  using Callback = std::function<void()>;

  // Scene flow (CustomSceneManager.ChangeScene). Without it the engine's scene manager loads the scene,
  // and a request made while a load is under way is dropped, as the scene flow drops it.
  static inline std::function<void(const std::string& scene)> ChangeSceneHook;

  // Menu sounds (MenuSoundsController.PlaySoundButton and PlaySoundButtonPlay).
  static inline Callback PlaySoundButtonHook;
  static inline Callback PlaySoundButtonPlayHook;

  // Advertising (AdsImplementation). IsRewardedInterLoaded answers through its listener, on the main loop;
  // the show hooks run exactly one of their two callbacks, in a later frame, on the main loop.
  static inline std::function<void(std::function<void(bool loaded)> listener)> IsRewardedInterLoadedHook;
  static inline std::function<void(Callback onEarned, Callback onCancelled)> ShowRewardedInterHook;
  static inline std::function<void(Callback onEarned, Callback onCancelled)> ShowRewardedHook;

  // Social services (SocialManager and FacebookManager).
  static inline Callback CheckAchievementsHook;
  static inline Callback SendScoreToLeaderboardHook;
  static inline Callback OpenPageToLikeHook;
  static inline Callback ShareLinkHook;

  // The rating prompt of the results screen (RatePopupController.Show, Hide, and whether it is showing).
  static inline Callback ShowRatePromptHook;
  static inline Callback HideRatePromptHook;
  static inline std::function<bool()> IsRatePromptActiveHook;

  // Requests a change to the named scene (see ChangeSceneHook). False when the request could not be made
  // (no such scene, or another load under way), so the caller stays where it is.
  static bool ChangeScene(const std::string& scene);
  // Plays the interface button sound, and the "play" button sound.
  static void PlaySoundButton();
  static void PlaySoundButtonPlay();

  // Asks whether a rewarded interstitial is ready; without advertising the listener hears false at once.
  static void IsRewardedInterLoaded(std::function<void(bool loaded)> listener);
  // Shows a rewarded interstitial or a rewarded video. Without advertising nothing happens and neither
  // callback runs: callers offer a video only when RewardedVideoAvailable() or IsRewardedInterLoaded said so.
  static void ShowRewardedInter(Callback onEarned, Callback onCancelled);
  static void ShowRewarded(Callback onEarned, Callback onCancelled);
  // A rewarded video can be offered (the advertising subsystem is there).
  static bool RewardedVideoAvailable() { return static_cast<bool>(ShowRewardedHook); }

  static void CheckAchievements();
  static void SendScoreToLeaderboard();
  static void OpenPageToLike();
  static void ShareLink();
  // The social page can be liked and the game shared.
  static bool SocialAvailable() { return OpenPageToLikeHook && ShareLinkHook; }

  static void ShowRatePrompt();
  static void HideRatePrompt();
  static bool IsRatePromptActive();

  // Forgets every hook (tests).
  static void Clear();
};

}  // namespace Kovo
