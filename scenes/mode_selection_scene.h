#pragma once
// The scene "ModeSelection": the title, the classic songs and the player's own songs as two large buttons
// with a line under each, the menu button, the coin store's button (when the store exists) and the panel
// that explains why the storage permission is needed.
namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace Kovo {

class ModeSelectionUIController;

struct ModeSelectionScene {
  static constexpr const char* kName = "ModeSelection";

  ModeSelectionUIController* controller = nullptr;
  Platform::Button* btnClassic = nullptr;
  Platform::Button* btnLocal = nullptr;
  Platform::Button* btnMenu = nullptr;
  Platform::Button* btnStore = nullptr;
  Platform::GameObject* permissionPanel = nullptr;
  Platform::Button* btnPermissionOk = nullptr;
};

ModeSelectionScene BuildModeSelectionScene();
void RegisterModeSelectionScene();

}  // namespace Kovo
