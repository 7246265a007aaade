#pragma once
// The scene "Settings": the effects and vibration switches, the skin chooser with the chosen skin's preview
// and name, the audio timing popup, the privacy policy and consent review buttons, the back button, and the
// consent-withdrawal popup.
namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace Kovo {

class ButtonToggle;
class LatencyCalibrationController;
class PopupController;
class SettingsController;
class SkinChooser;

struct SettingsScene {
  static constexpr const char* kName = "Settings";

  SettingsController* controller = nullptr;
  SkinChooser* skinChooser = nullptr;
  ButtonToggle* effects = nullptr;
  ButtonToggle* vibration = nullptr;
  Platform::Button* btnPrivacyPolicy = nullptr;
  Platform::Button* btnConsent = nullptr;
  Platform::Button* btnBack = nullptr;
  PopupController* revokePopup = nullptr;
  Platform::Button* btnRevoke = nullptr;
  Platform::Button* btnKeepConsent = nullptr;
  LatencyCalibrationController* latency = nullptr;
  Platform::Button* btnLatency = nullptr;
  PopupController* latencyPopup = nullptr;
};

SettingsScene BuildSettingsScene();
void RegisterSettingsScene();

}  // namespace Kovo
