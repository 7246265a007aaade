/*
 * Loads the settings switches from the save data and writes each flip back at once. Each switch
 * gets its stored state first and its handler second; after that the handlers do the work: sound,
 * store, save and, for vibration, a test on the device. Update watches the keys that leave the
 * screen, giving way to the popups.
 */
#include "menus/settings_controller.h"

#include <random>

#include "data/save_data.h"
#include "localization/game_texts.h"
#include "platform/core/application.h"
#include "platform/core/build_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "scene_flow/custom_scene_manager.h"
#include "services/gdpr_controller.h"
#include "services/native_bridge.h"
#include "menus/menu_sounds_controller.h"
#include "widgets/button_toggle.h"
#include "widgets/popup_controller.h"

namespace Kovo {
namespace {

constexpr const char* kMenu = "Menu";
// The test vibration: a random length, so the player feels it is a fresh one, at a low amplitude.
constexpr int kTestVibrationShortest = 50;
// The distribution includes both ends, so a test lasts from 50 to 499.
constexpr int kTestVibrationLongest = 499;
constexpr int kTestVibrationAmplitude = 10;

void ButtonSound() {
  if (MenuSoundsController* sounds = MenuSoundsController::Instance()) sounds->PlaySoundButton();
}

void ToggleSound() {
  if (MenuSoundsController* sounds = MenuSoundsController::Instance()) sounds->PlaySoundToggle();
}

}  // namespace

void SettingsController::Start() {
  if (popupRevoke) popupRevoke->gameObject().SetActive(false);
  const SaveData* save = SaveData::Instance();
  if (effectsSwitch) {
    // The state is set before the handler is attached, so loading it cannot count as the player's
    // flip and play the sound, save or vibrate. Without save data both switches start on.
    effectsSwitch->SetIsSelected(save ? save->PlayerValues().effectsEnabled : true);
    effectsSwitch->SetOnSwitch([this](bool on) { OnEffectsSwitched(on); });
  }
  if (vibrationSwitch) {
    vibrationSwitch->SetIsSelected(save ? save->PlayerValues().vibratorEnabled : true);
    vibrationSwitch->SetOnSwitch([this](bool on) { OnVibrationSwitched(on); });
  }
  if (btnGDPR) btnGDPR->SetActive(GdprController::ShouldIShowGDPRButtonInSettings());
}

void SettingsController::OnEffectsSwitched(bool on) {
  ToggleSound();
  SaveData* save = SaveData::Instance();
  // Without save data the flip is heard but not kept, and for the vibration switch no test follows
  // either.
  if (!save) return;
  save->PlayerValues().effectsEnabled = on;
  (void)save->Save();
}

void SettingsController::OnVibrationSwitched(bool on) {
  ToggleSound();
  SaveData* save = SaveData::Instance();
  if (!save) return;
  // Stored and saved before the test, because a failed test turns the setting off; writing the
  // choice afterwards would turn it on again.
  save->PlayerValues().vibratorEnabled = on;
  (void)save->Save();
  if (!on) return;
  NativeBridge* bridge = NativeBridge::Instance();
  if (!bridge) {
    Platform::Log::Info("There is no device bridge for the test vibration");
    return;
  }
  // Being static, the generator is seeded once and carries on through later flips and later visits
  // to the screen.
  static std::minstd_rand random{std::random_device{}()};
  const int duration = std::uniform_int_distribution<int>(kTestVibrationShortest, kTestVibrationLongest)(random);
  // A failed vibration has switched the setting off and saved it already.
  if (!bridge->Vibrate(duration, kTestVibrationAmplitude)) {
    bridge->ShowToast(GameTexts::Get(GameTexts::kVibratorProblem));
    // Only the switch still has to catch up with the stored setting. It cannot be null here, since
    // this handler is reached through the switch itself.
    vibrationSwitch->SetIsSelected(false);
  }
}

void SettingsController::GoToMainMenu() {
  ButtonSound();
  if (CustomSceneManager* flow = CustomSceneManager::Instance()) (void)flow->ChangeScene(kMenu);
  else Platform::Log::Error("There is no scene flow to go to the menu");
}

void SettingsController::btnPrivacyPolicy_click() {
  ButtonSound();
  const std::string url = Platform::BuildSettings::GetString("privacyPolicyUrl");
  // An empty address ends the test before OpenURL is tried; both failures share the warning.
  if (url.empty() || !Platform::Application::OpenURL(url))
    Platform::Log::Warning("The privacy policy page couldn't be opened: \"", url, "\"");
}

void SettingsController::btnReviewConsent_click() {
  ButtonSound();
  if (popupRevoke) popupRevoke->Show();
}

void SettingsController::PlaySound() { ToggleSound(); }

void SettingsController::Update() {
  // Returning here skips both keys, so a press meant for the timing popup cannot also leave the
  // screen.
  if (popupLatency && popupLatency->IsVisible()) return;
  const bool revokeShown = popupRevoke && popupRevoke->IsVisible();
  if (Platform::Input::GetKeyDown(Platform::KeyCode::Escape) ||
      (!revokeShown && Platform::Input::GetKeyDown(Platform::KeyCode::Backspace)))
    GoToMainMenu();
}

}  // namespace Kovo
