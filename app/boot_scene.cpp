#include "app/boot_scene.h"

#include "app/desktop_services.h"
#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/configurator.h"
#include "localization/localization_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "scene_flow/custom_scene_manager.h"
#include "songs/addresable_scene_dependences.h"
#include "songs/addressable_loader_controller.h"

namespace Kovo::App {
namespace {

void Build(const std::optional<QuickPlay::Request>& quickPlay, const std::string& language) {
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
  if (DesktopServices::Running()) BuildServiceObjects();
  if (quickPlay) GameObject::Create("QuickPlay").AddComponent<QuickPlay>(*quickPlay);
}

}  // namespace

void BootScene::Register(std::optional<QuickPlay::Request> quickPlay, std::string language) {
  Platform::SceneManager::Register(kName, [quickPlay, language](Platform::Scene&) { Build(quickPlay, language); });
}

}  // namespace Kovo::App
