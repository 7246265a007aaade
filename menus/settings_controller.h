#pragma once
// The settings screen: the visual effects and vibration switches (each change saved at once; switching
// vibration on makes a short test vibration, and a device without a usable vibrator shows a toast and the
// switch off again), the privacy policy page, and the consent review, whose button shows only where consent
// applies. Escape leads back to the menu; Backspace does so only while the consent popup is closed.
#include "platform/core/component.h"

namespace Platform {
class GameObject;
}  // namespace Platform

namespace Kovo {

class ButtonToggle;
class PopupController;

class SettingsController : public Platform::Component {
 public:
  ButtonToggle* effectsSwitch = nullptr;
  ButtonToggle* vibrationSwitch = nullptr;
  Platform::GameObject* btnGDPR = nullptr;
  PopupController* popupRevoke = nullptr;
  // The audio timing popup: while it shows, the back key is its own (it closes it).
  PopupController* popupLatency = nullptr;

  void GoToMainMenu();
  void btnPrivacyPolicy_click();
  void btnReviewConsent_click();
  void PlaySound();

 protected:
  void Start() override;
  void Update() override;

 private:
  void OnEffectsSwitched(bool on);
  void OnVibrationSwitched(bool on);
};

}  // namespace Kovo
