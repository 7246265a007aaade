#pragma once
// The first scene's controller: once the privacy consent lets the game go on, waits `loadGameDelay` seconds
// and changes to `nextScene` (the first change of the run, which passes through the loading screen).
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace Kovo {

class GdprController;

class SplashController : public Platform::Component {
 public:
  float loadGameDelay = 1.0f;
  std::string nextScene = "Menu";
  // The consent flow; without one the game goes on as if consent were given.
  GdprController* gdprPopup = nullptr;

  // The change to nextScene was asked for.
  bool WentOn() const { return _wentOn; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnConsentAccepted();
  Platform::Routine GoToNextScene();

  Platform::Subscription _accepted;
  Platform::RoutineHandle _delay;
  bool _wentOn = false;
};

}  // namespace Kovo
