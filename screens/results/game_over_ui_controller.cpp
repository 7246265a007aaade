/*
 * Turns the two buttons and the back key into one scene change. Each request passes through Leave,
 * whose result sets _leaving and so decides whether further presses count. Start arms the back key
 * through a timer and announces the screen to RunEvents listeners.
 */
#include "screens/results/game_over_ui_controller.h"

#include <string>

#include "engine/config/configurator.h"
#include "platform/input/input.h"
#include "engine/connections/menu_sounds_connection.h"
#include "screens/results/run_events.h"
#include "engine/connections/scene_flow_connection.h"
#include "widgets/timer_extension.h"

namespace Kovo {

void GameOverUIController::Start() {
  TimerExtension::StartWaitTime(*this, kBackKeyDelay, [this] { _backKeyEnabled = true; });
  RunEvents::GameOverShown.Raise();
}

void GameOverUIController::Update() {
  if (!_backKeyEnabled || _leaving) return;
  if (Platform::Input::GetKeyDown(Platform::KeyCode::Escape) ||
      Platform::Input::GetKeyDown(Platform::KeyCode::Backspace))
    OnMenuButtonPressed();
}

void GameOverUIController::OnMenuButtonPressed() {
  if (_leaving) return;
  if (MenuSoundsConnection* sounds = MenuSoundsConnection::Get()) sounds->PlaySoundButton();
  const auto* config = Engine::Config::Configurator::Instance();
  // The c_str() pointer stays good for the whole call, even if the name is a temporary. Without a
  // configurator the classic list is used.
  Leave(config ? config->currentMusicSelectionScene().c_str() : kClassicMusicSelection);
}

void GameOverUIController::OnRestartButtonPressed() {
  if (_leaving) return;
  if (MenuSoundsConnection* sounds = MenuSoundsConnection::Get()) sounds->PlaySoundButtonPlay();
  Leave(kGameScene);
}

// Both callers test _leaving first, so an accepted change is not asked for twice.
void GameOverUIController::Leave(const char* scene) {
  // A change that could not even be asked for (an unknown scene) leaves the buttons working.
  SceneFlowConnection* flow = SceneFlowConnection::Get();
  _leaving = flow && flow->ChangeScene(scene);
}

}  // namespace Kovo
