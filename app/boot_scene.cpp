#include "app/boot_scene.h"

#include <stdexcept>

#include "app/desktop_services.h"
#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/config/configurator.h"
#include "localization/localization_manager.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "scene_flow/custom_scene_manager.h"
#include "menus/menu_sounds_controller.h"
#include "services/native_bridge.h"
#include "songs/addresable_scene_dependences.h"
#include "songs/addressable_loader_controller.h"
#include "songs/folders/player_song_folders.h"
#include "songs/local/analyzer_bridge.h"
#include "songs/local/local_track_loader.h"

namespace Kovo::App {
namespace {

// Asks the scene flow for the scene named on the command line once every long-lived component has started.
class SceneOpener : public Platform::Component {
 public:
  explicit SceneOpener(std::string scene) : _scene(std::move(scene)) {}

 protected:
  void Start() override {
    CustomSceneManager* flow = CustomSceneManager::Instance();
    if (!flow || !flow->ChangeScene(_scene)) Platform::Log::Error("The scene \"", _scene, "\" couldn't be opened");
  }

 private:
  std::string _scene;
};

void BuildLongLived(const std::string& language) {
  using Platform::GameObject;
  // In this order: the language first, so every later text is in it; the save data reads its first-run
  // defaults from the configurator's tuning. Each one keeps itself across scene changes, and a second copy
  // (a later visit) removes itself.
  auto& localization = GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
  localization.m_JsonLang = LocalizationManager::ShippedLanguageFiles();
  if (!language.empty()) {
    localization.m_ForceLang = true;
    localization.m_LangTest = language;
  }
  GameObject::Create("Configurator").AddComponent<Engine::Config::Configurator>();
  GameObject::Create("SaveData").AddComponent<SaveData>();
  GameObject::Create("SessionData").AddComponent<SessionData>();
  GameObject::Create("CustomSceneManager").AddComponent<CustomSceneManager>();
  auto& loader = GameObject::Create("AddressableLoaderController").AddComponent<AddressableLoaderController>();
  loader.m_SceneDependences = AddresableSceneDependences::LoadShipped();
  // Starts importing the player's song folders at once, on its own thread.
  GameObject::Create("PlayerSongFolders").AddComponent<PlayerSongFolders>();
  if (DesktopServices::Running()) BuildServiceObjects();
  // The player's own songs: the chart generator, and their audio copied into the game's storage by the device.
  GameObject::Create("AnalyzerBridge").AddComponent<AnalyzerBridge>();
  LocalTrackLoader::Install([](const std::string& pathOrUri) {
    NativeBridge* device = NativeBridge::Instance();
    if (!device) throw std::runtime_error("there is no device to copy the song with");
    return device->CopyMp3ToPersistentDataPath(pathOrUri);
  });
  MenuSoundsController::Create().LoadClips();
}

void Build(const std::optional<QuickPlay::Request>& quickPlay, const std::string& language, const std::string& thenScene) {
  using Platform::GameObject;
  BuildLongLived(language);
  if (quickPlay) GameObject::Create("QuickPlay").AddComponent<QuickPlay>(*quickPlay);
  else if (!thenScene.empty()) GameObject::Create("SceneOpener").AddComponent<SceneOpener>(thenScene);
}

}  // namespace

void BootScene::Register(std::optional<QuickPlay::Request> quickPlay, std::string language, std::string thenScene) {
  Platform::SceneManager::Register(kName, [quickPlay, language, thenScene](Platform::Scene&) {
    Build(quickPlay, language, thenScene);
  });
}

std::function<void()> BootScene::LongLivedBuilder(std::string language) {
  return [language = std::move(language)] { BuildLongLived(language); };
}

}  // namespace Kovo::App
