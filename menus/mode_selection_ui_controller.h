#pragma once
// The mode selection: the classic catalogue, or the player's own songs once the storage permission is held
// (refused, an explanation panel shows and the screen stays), the menu and the coin store. The permission's
// answer arrives later from the device side and only sets a flag, acted on in the next frame. The back key,
// 0.5 seconds after start and while no popup or panel shows, leads back to the menu like its sister screens.
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace Platform {
class GameObject;
}  // namespace Platform

namespace Kovo {

class PopupController;

class ModeSelectionUIController : public Platform::Component {
 public:
  PopupController* moreCoinsPopup = nullptr;
  PopupController* globalScoresPopup = nullptr;
  Platform::GameObject* popupPermissionExplanation = nullptr;

  void GoToClassicMusicSelection();
  void GoToLocalMusicSelection();
  void GoToMenu();
  void GoToStore();
  // The explanation panel's button.
  void HidePermissionExplanation();

  bool IsEnableCancelButton() const { return m_IsEnableCancelButton; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Platform::Routine EnableCancelButton();
  bool AnyPopupShown() const;

  bool _moveToLocalMusicSelection = false;
  bool _showPopupRejected = false;
  bool m_IsEnableCancelButton = false;
  bool _awaitingPermission = false;
};

}  // namespace Kovo
