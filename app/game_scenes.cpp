/*
 * Fills the scene manager's register before a run loads its first scene; the boot scene is
 * registered separately.
 */
#include "app/game_scenes.h"

#include "app/boot_scene.h"
#include "scenes/game_over.h"
#include "scenes/game_scene.h"
#include "scenes/house_banner.h"
#include "scenes/level_won.h"
#include "scenes/loading_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/mode_selection_scene.h"
#include "scenes/settings_scene.h"
#include "scenes/song_list_scene.h"
#include "scenes/splash_orbelin.h"
#include "scenes/store_scene.h"

namespace Kovo::App {

void RegisterShippedScenes(const std::string& language, int maxFps) {
  GameScene::Register();
  RegisterLevelWonScene();
  RegisterGameOverScene();
  RegisterSongListScene();
  RegisterHouseBanner();
  RegisterStoreScene();
  // The builder holds its own copy of the language and makes nothing until it is called, so the
  // caller's string may go.
  RegisterSplashOrbelinScene(BootScene::LongLivedBuilder(language), maxFps);
  RegisterLoadingScene();
  RegisterMenuScene();
  RegisterModeSelectionScene();
  RegisterSettingsScene();
}

}  // namespace Kovo::App
