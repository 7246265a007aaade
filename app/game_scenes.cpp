#include "app/game_scenes.h"

#include "app/boot_scene.h"
#include "scenes/game_over.h"
#include "scenes/game_scene.h"
#include "scenes/level_won.h"
#include "scenes/loading_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/mode_selection_scene.h"
#include "scenes/settings_scene.h"
#include "scenes/song_list_scene.h"
#include "scenes/splash_orbelin.h"

namespace Kovo::App {

void RegisterShippedScenes(const std::string& language) {
  GameScene::Register();
  RegisterLevelWonScene();
  RegisterGameOverScene();
  RegisterSongListScene();
  RegisterSplashOrbelinScene(BootScene::LongLivedBuilder(language));
  RegisterLoadingScene();
  RegisterMenuScene();
  RegisterModeSelectionScene();
  RegisterSettingsScene();
}

}  // namespace Kovo::App
