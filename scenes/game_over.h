#pragma once
// The scene "GameOver", shown after a lost song: the backdrop, the verdict with the song's name, and the
// buttons back to the song list and to the same song again.
namespace Platform {
class Button;
}  // namespace Platform

namespace Kovo {

class GameOverUIController;

// What the builder made; the pointers stay valid while the scene lives.
struct GameOverScene {
  static constexpr const char* kName = "GameOver";

  GameOverUIController* controller = nullptr;
  Platform::Button* btnMenu = nullptr;
  Platform::Button* btnRestart = nullptr;
};

// Builds the scene's objects in the scene being built (or the active one).
GameOverScene BuildGameOverScene();
// Registers the scene "GameOver" with the scene manager.
void RegisterGameOverScene();

}  // namespace Kovo
