#pragma once
// The scene "GameScene": the gameplay stage (camera, fretboard, buttons, engine, input judge, music) with
// the stage effects around it (side lights, fire, camera framing on the fretboard's bounds), twinkling stars
// in the dark beside the board, and the HUD over
// it: the skin's frame with score, progress and coin counters, the mania bar, the pause button, the coin
// multiplier badge, the special-mode bar, the combo pop-up, the countdown, the pause panel and the continue
// offer, every button bound to its handler.
//
// Needs, in a scene built before it, what the gameplay stage needs (see gameplay_stage.h): the
// Configurator, SessionData with the selected song and its clip, SaveData and the song database.
#include <array>

#include "scenes/gameplay_stage.h"

namespace Platform {
class Animator;
class Button;
class Canvas;
class GameObject;
class Image;
class Label;
}  // namespace Platform

namespace Kovo {

class CameraCenter;
class ComboController;
class ContinuePopupController;
class CountdownAnimationController;
class CustomSlider;
class EffectsController;
class RandomSoundPlayer;
class SpecialModeBarController;
class StarsBgAnimator;
class UIController;

struct GameSceneOptions {
  // The autoplay driver plays every note perfectly through the buttons' handlers, or with the lane keys.
  bool autoplay = false;
  AutoplayInput autoplayInput = AutoplayInput::Touch;
};

// What the builder made; every pointer stays valid while the scene lives.
struct GameSceneParts {
  GameplayStage stage;
  CameraCenter* cameraCenter = nullptr;
  Platform::GameObject* leftBound = nullptr;
  Platform::GameObject* rightBound = nullptr;
  Platform::Canvas* hudCanvas = nullptr;
  UIController* hud = nullptr;
  EffectsController* effects = nullptr;
  Platform::Animator* leftLight = nullptr;
  Platform::Animator* rightLight = nullptr;
  Platform::Animator* fire = nullptr;
  // The stars beside the fretboard: their twinkling, and what holds it still while paused.
  Platform::Animator* starsAnimator = nullptr;
  StarsBgAnimator* starsBg = nullptr;
  RandomSoundPlayer* missSounds = nullptr;
  CustomSlider* maniaSlider = nullptr;
  CountdownAnimationController* countdown = nullptr;
  ContinuePopupController* continuePopup = nullptr;
  ComboController* combo = nullptr;
  SpecialModeBarController* specialBar = nullptr;
  Platform::GameObject* pausePanel = nullptr;
  Platform::Label* scoreLabel = nullptr;
  Platform::Label* progressLabel = nullptr;
  Platform::Label* coinsLabel = nullptr;
  Platform::Button* pauseButton = nullptr;
  Platform::Button* coinsButton = nullptr;
  Platform::Button* resumeButton = nullptr;
  Platform::Button* restartButton = nullptr;
  Platform::Button* menuButton = nullptr;
  Platform::Button* yesButton = nullptr;
  Platform::Button* noButton = nullptr;
};

class GameScene {
 public:
  static constexpr const char* kName = "GameScene";

  // Registers the scene's builder with the scene manager; each load builds with Options() as they are then.
  static void Register();
  // The options of the next load.
  static GameSceneOptions& Options();
  // Builds the scene's objects in the scene being built (or the active one).
  static GameSceneParts Build(const GameSceneOptions& options);
  // What the last build made (valid while that scene lives).
  static const GameSceneParts& Last();
};

}  // namespace Kovo
