/*
 * Turns the mode selection's buttons and the back key into scene changes, with the session's game
 * type set before either song route. The classic route leaves at once. The local route first asks
 * the device bridge for the storage permission, and its answer only raises a flag. Update acts on
 * that flag at its next run, so the scene change and the explanation panel are handled in the
 * frame loop.
 */
#include "menus/mode_selection_ui_controller.h"

#include "data/session_data.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "scene_flow/custom_scene_manager.h"
#include "services/native_bridge.h"
#include "menus/menu_sounds_controller.h"
#include "widgets/popup_controller.h"

namespace Kovo {
namespace {

constexpr const char* kSongList = "ClassicMusicSelection";
constexpr const char* kMenu = "Menu";
constexpr const char* kStore = "Store";
constexpr double kCancelButtonDelay = 0.5;

void ButtonSound() {
  if (MenuSoundsController* sounds = MenuSoundsController::Instance()) sounds->PlaySoundButton();
}

void Change(const char* scene) {
  if (CustomSceneManager* flow = CustomSceneManager::Instance()) (void)flow->ChangeScene(scene);
  else Platform::Log::Error("There is no scene flow to go to \"", scene, "\"");
}

// Both song routes open the same scene, so this value is what tells them apart.
void SetGameType(GameTypes type) {
  if (SessionData* session = SessionData::Instance()) session->gameType = type;
}

}  // namespace

void ModeSelectionUIController::Start() {
  if (MenuSoundsController* sounds = MenuSoundsController::Instance()) sounds->PlayMusicMenu();
  if (popupPermissionExplanation) popupPermissionExplanation->SetActive(false);
  StartRoutine(EnableCancelButton());
}

void ModeSelectionUIController::OnDestroy() {
  // An answer that comes after the screen is gone must not reach it.
  if (_awaitingPermission) {
    // The handlers hold a raw pointer to this screen. They are cleared only while an answer is
    // still owed, so a screen with no open request leaves the bridge's handlers as they are.
    NativeBridge::onPermissionGranted = nullptr;
    NativeBridge::onPermissionRejected = nullptr;
  }
}

Platform::Routine ModeSelectionUIController::EnableCancelButton() {
  co_await Platform::WaitSeconds(kCancelButtonDelay);
  m_IsEnableCancelButton = true;
}

bool ModeSelectionUIController::AnyPopupShown() const {
  return (moreCoinsPopup && moreCoinsPopup->IsVisible()) || (globalScoresPopup && globalScoresPopup->IsVisible()) ||
         (popupPermissionExplanation && popupPermissionExplanation->ActiveInHierarchy());
}

void ModeSelectionUIController::Update() {
  if (_moveToLocalMusicSelection) {
    // The flag is lowered before acting on it, so one answer makes one scene change.
    _moveToLocalMusicSelection = false;
    SetGameType(GameTypes::Local);
    Change(kSongList);
  }
  if (_showPopupRejected) {
    _showPopupRejected = false;
    if (popupPermissionExplanation) popupPermissionExplanation->SetActive(true);
  }
  // This test comes after the panel is raised, so a refusal and a back press in the same frame
  // leave the player at the panel.
  if (m_IsEnableCancelButton && !AnyPopupShown() && Platform::Input::BackKeyDown()) GoToMenu();
}

void ModeSelectionUIController::GoToClassicMusicSelection() {
  ButtonSound();
  SetGameType(GameTypes::Classic);
  Change(kSongList);
}

void ModeSelectionUIController::GoToLocalMusicSelection() {
  ButtonSound();
  NativeBridge* bridge = NativeBridge::Instance();
  if (!bridge) {
    Platform::Log::Info("There is no device bridge to ask for the storage permission with");
    return;
  }
  // Raised before the request, so that an answer arriving inside the call can lower it again;
  // raised afterwards, it would stay up with nothing left to wait for.
  _awaitingPermission = true;
  const bool granted = bridge->RequestWritePermission(
      [this] {
        _awaitingPermission = false;
        _moveToLocalMusicSelection = true;
      },
      [this] {
        _awaitingPermission = false;
        _showPopupRejected = true;
      });
  // A true return means the permission is held now, so the screen goes on without waiting for a
  // callback.
  if (granted) {
    _awaitingPermission = false;
    _moveToLocalMusicSelection = true;
  }
}

void ModeSelectionUIController::GoToMenu() {
  ButtonSound();
  Change(kMenu);
}

void ModeSelectionUIController::GoToStore() { Change(kStore); }

void ModeSelectionUIController::HidePermissionExplanation() {
  ButtonSound();
  if (popupPermissionExplanation) popupPermissionExplanation->SetActive(false);
}

}  // namespace Kovo
