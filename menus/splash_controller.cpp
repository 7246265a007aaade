/*
 * Holds the first scene until consent is given, then changes scene after a delay. The consent
 * event and the case without a consent popup both end in OnConsentAccepted.
 */
#include "menus/splash_controller.h"

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "scene_flow/custom_scene_manager.h"
#include "services/gdpr_controller.h"

namespace Kovo {

void SplashController::Awake() {
  Platform::Application::SetTargetFrameRate(60);
  if (gdprPopup) _accepted = gdprPopup->onConcentAccepted.Subscribe([this] { OnConsentAccepted(); });
}

void SplashController::Start() {
  if (!gdprPopup) {
    Platform::Log::Warning("The splash has no consent flow: the game goes on without asking");
    OnConsentAccepted();
  }
}

// The handler holds a raw pointer to this object, so the subscription must end with it.
void SplashController::OnDestroy() { _accepted.Reset(); }

void SplashController::OnConsentAccepted() {
  // A repeated event starts nothing while the delay runs or once the change was taken. If
  // ChangeScene returned false, a later event can try again.
  if (_delay.Running() || _wentOn) return;
  _delay = StartRoutine(GoToNextScene());
}

Platform::Routine SplashController::GoToNextScene() {
  co_await Platform::WaitSeconds(loadGameDelay);
  CustomSceneManager* flow = CustomSceneManager::Instance();
  if (!flow) {
    Platform::Log::Error("The splash has no scene flow to go on to \"", nextScene, "\" with");
    co_return;
  }
  _wentOn = flow->ChangeScene(nextScene);
}

}  // namespace Kovo
