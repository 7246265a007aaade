#include "app/boot_scene.h"

#include "app/desktop_services.h"
#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/configurator.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "scene_flow/custom_scene_manager.h"
#include "songs/addresable_scene_dependences.h"
#include "songs/addressable_loader_controller.h"

namespace Kovo::App {
namespace {

void Build(const std::optional<QuickPlay::Request>& quickPlay) {
  using Platform::GameObject;
  // In this order: the save data reads its first-run defaults from the configurator's tuning. Each one
  // keeps itself across scene changes, and a second copy (a later visit) removes itself.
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

void BootScene::Register(std::optional<QuickPlay::Request> quickPlay) {
  Platform::SceneManager::Register(kName, [quickPlay](Platform::Scene&) { Build(quickPlay); });
}

}  // namespace Kovo::App
