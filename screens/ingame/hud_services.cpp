/*
 * Forwards each HUD request to its installed hook and does nothing when there is none, except for
 * scene changes, which have a built-in route. That route checks the scene, records it as pending,
 * has the loader fetch its content and then starts the scene load. The pending name and the
 * manager's IsLoading together keep a second request out.
 */
#include "screens/ingame/hud_services.h"

#include "data/session_data.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "songs/addressable_loader_controller.h"

namespace Kovo {
namespace {

// The scene asked for while its content loads; a second request before its load starts is dropped.
std::string& PendingScene() {
  static std::string scene;
  return scene;
}

void LoadScene(const std::string& scene) {
  // The pending name only covers the content load; left set, it would keep the built-in route
  // refusing requests.
  PendingScene().clear();
  if (!Platform::World::HasCurrent()) return;
  (void)Platform::SceneManager::Instance().LoadSceneAsync(scene);
}

}  // namespace

bool HudServices::ChangeScene(const std::string& scene) {
  // With a hook the answer is true whatever the scene flow does with the request, as the hook
  // returns nothing.
  if (ChangeSceneHook) {
    ChangeSceneHook(scene);
    return true;
  }
  if (!Platform::SceneManager::IsRegistered(scene)) {
    Platform::Log::Error("There is no scene \"", scene, "\" to change to");
    return false;
  }
  auto& manager = Platform::SceneManager::Instance();
  if (manager.IsLoading() || !PendingScene().empty()) {
    Platform::Log::Warning("Change to \"", scene, "\" dropped: another scene is loading");
    return false;
  }
  if (SessionData* session = SessionData::Instance()) session->SceneToLoad = scene;
  AddressableLoaderController* loader = AddressableLoaderController::Instance();
  if (!loader) {
    LoadScene(scene);
    return true;
  }
  // The scene's content first, as every scene change does; the callback may run inside this call.
  PendingScene() = scene;
  // The name is captured by value: the caller's string may be gone when the content arrives, and
  // LoadScene empties PendingScene before using its argument.
  loader->onDependenciesLoaded = [scene] { LoadScene(scene); };
  loader->LoadAddressables(scene);
  return true;
}

void HudServices::LogEndLevel() {
  if (LogEndLevelHook) LogEndLevelHook();
}

void HudServices::LogLevelLose() {
  if (LogLevelLoseHook) LogLevelLoseHook();
}

void HudServices::LogRestartLevel() {
  if (LogRestartLevelHook) LogRestartLevelHook();
}

void HudServices::PlaySoundButton() {
  if (PlaySoundButtonHook) PlaySoundButtonHook();
}

bool HudServices::PlayOnMusicSource(const std::shared_ptr<Platform::AudioClip>& clip) {
  if (!PlayOnMusicSourceHook) return false;
  PlayOnMusicSourceHook(clip);
  return true;
}

void HudServices::Clear() {
  ChangeSceneHook = nullptr;
  LogEndLevelHook = nullptr;
  LogLevelLoseHook = nullptr;
  LogRestartLevelHook = nullptr;
  PlaySoundButtonHook = nullptr;
  PlayOnMusicSourceHook = nullptr;
  BuildMoreCoinsPopupHook = nullptr;
  // A request whose content never arrived is forgotten too, or it would block the next change.
  PendingScene().clear();
}

}  // namespace Kovo
