#pragma once
// Builds the stage of the game scene: the camera in perspective over the fretboard, the fretboard with its
// three strings and frets, the notes container, the hit, miss and destroy lines, the three pressdown
// buttons with their looks and their touch areas (on a canvas of their own, fed by an event system), the engine, the input judge and its touch input, and the music
// player with its audio output. The game scene adds its HUD around it; tests and benchmarks use it alone
// and drive the engine as the HUD would (StartGame, StartPlay, Pause, Resume, _Reset).
//
// Needs, in a scene built before it (the start-up scene): the Configurator and SessionData (with the
// selected song, difficulty and clip); SaveData and the song database when the play needs them. Call it
// while the scene is being built, or at any time: the objects awake together once it returns.
#include <array>

#include "engine/gameplay/autoplay_driver.h"
#include "engine/gameplay/game_input_checker.h"

namespace Platform {
class AudioSource;
class Camera;
class EventSystem;
class GameObject;
}  // namespace Platform

namespace Kovo::Engine::Config {
class BaseMastil;
}  // namespace Kovo::Engine::Config

namespace Kovo {

class ButtonControllerScript;
class FretsSpawner;
class GameEngine;
class GameUIInput;
class MusicPlayer;
class PressdownKeyboard;
class PressdownTouchArea;
class SkinController;

struct GameplayStageOptions {
  // Adds the autoplay driver, which plays every note perfectly through the buttons' handlers, or with
  // the lane keys (which need the keyboard and an installed input system).
  bool autoplay = false;
  AutoplayInput autoplayInput = AutoplayInput::Touch;
  // Adds an event system, which delivers the input system's pointers to the touch areas (leave it out
  // when the scene has its own).
  bool eventSystem = true;
  // Plays the buttons from the keyboard's lane keys too.
  bool keyboard = true;
  // The input judge's windows, in world units.
  GameInputChecker::WindowUnits windows{};
  // How far ahead of and behind the clock frets are kept, seconds.
  float fretsAhead = 6;
  float fretsBehind = 2;
};

// What the builder made; every pointer stays valid while the scene lives.
struct GameplayStage {
  // Where notes are played: the origin of camToMove, which climbs with the song clock.
  Platform::GameObject* camToMove = nullptr;
  Platform::Camera* camera = nullptr;
  Engine::Config::BaseMastil* mastil = nullptr;
  Platform::GameObject* notesContainer = nullptr;
  Platform::GameObject* hitLine = nullptr;
  Platform::GameObject* missLine = nullptr;
  Platform::GameObject* destroyLine = nullptr;
  std::array<ButtonControllerScript*, 3> buttons{};
  std::array<PressdownTouchArea*, 3> touchAreas{};
  SkinController* skinController = nullptr;
  MusicPlayer* musicPlayer = nullptr;
  Platform::AudioSource* audioSource = nullptr;
  GameEngine* engine = nullptr;
  GameInputChecker* inputChecker = nullptr;
  GameUIInput* uiInput = nullptr;
  FretsSpawner* frets = nullptr;
  PressdownKeyboard* keyboard = nullptr;            // null without keyboard
  Platform::EventSystem* eventSystem = nullptr;     // null without eventSystem
  AutoplayDriver* autoplay = nullptr;               // null without autoplay
};

// Builds the stage in the scene being built (or the active one). Registers the note and fret templates.
GameplayStage BuildGameplayStage(const GameplayStageOptions& options = {});

// Stage geometry, world units and canvas units.
struct GameplayStageLayout {
  // Horizontal positions of the three strings.
  static constexpr std::array<float, 3> kStringX = {-1.7f, 0.0f, 1.7f};
  // The camera relative to camToMove, and its downward tilt toward the board.
  static constexpr float kCameraHeight = -5.5f, kCameraDistance = -8.0f, kCameraPitch = -55.0f;
  // Length of the visible board ahead of the hit line and behind it.
  static constexpr float kBoardAhead = 60.0f, kBoardBehind = 8.0f;
  // Height of an inlay pair of the fretboard picture (the middle of a tile): below the buttons' lower rims
  // and above the view's bottom edge, so the pair shows whole.
  static constexpr float kInlayY = -1.6f;
  // Touch areas: the canvas's width in thirds, from its bottom up to this height (reference canvas units),
  // on a canvas of this sorting order.
  static constexpr float kTouchAreaHeight = 700.0f;
  static constexpr int kTouchCanvasOrder = -100;
};

}  // namespace Kovo
