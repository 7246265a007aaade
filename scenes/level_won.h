#pragma once
// The scene "LevelWon", shown after a won song: the backdrop, the song's results with their stars, score
// and coin count-in, the combo statistics, the buttons (song list, restart, next song; share and like when
// the social services are there), the collect-coins popup, the popup that announces a rewarded video and the
// rating prompt, all played by keyboard too.
// It needs the long-lived objects of the start-up scene: SessionData with the results, SaveData, the
// Configurator and, for the next song, the song database.
#include <array>

#include "scenes/rate_prompt.h"

namespace Platform {
class Button;
class Camera;
}  // namespace Platform

namespace Kovo {

class CoinAnimationHolderKovo2;
class CollectCoinsLevelWonController;
class KeyboardNavigation;
class LevelWonUIControllerKovo2;
class PopupInterRewardedController;
class ScoreAnimatorKovo2;
class StarLevelWonController;
class StarsLevelWonController;

// What the builder made; every pointer stays valid while the scene lives (the share and like buttons are
// null without the social services).
struct LevelWonScene {
  static constexpr const char* kName = "LevelWon";

  LevelWonUIControllerKovo2* controller = nullptr;
  StarsLevelWonController* stars = nullptr;
  std::array<StarLevelWonController*, 3> star{};
  CoinAnimationHolderKovo2* coins = nullptr;
  ScoreAnimatorKovo2* score = nullptr;
  CollectCoinsLevelWonController* collectPopup = nullptr;
  PopupInterRewardedController* videoPopup = nullptr;
  Platform::Button* btnMenu = nullptr;
  Platform::Button* btnRestart = nullptr;
  Platform::Button* btnNext = nullptr;
  Platform::Button* btnCollect = nullptr;
  Platform::Button* btnDouble = nullptr;
  Platform::Button* btnCloseVideo = nullptr;
  Platform::Button* btnShare = nullptr;
  Platform::Button* btnLike = nullptr;
  Platform::Camera* camera = nullptr;
  KeyboardNavigation* navigation = nullptr;
  RatePrompt ratePrompt;
};

// Builds the scene's objects in the scene being built (or the active one).
LevelWonScene BuildLevelWonScene();
// Registers the scene "LevelWon" with the scene manager.
void RegisterLevelWonScene();

}  // namespace Kovo
