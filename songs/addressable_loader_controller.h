#pragma once
// The content loader: a persistent component that loads the song database at start-up, loads the content
// each scene depends on before the scene is loaded, hands the loaded objects to the scene's components, and
// releases them once the scene is unloaded.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/content_operation.h"
#include "platform/content/loaded_object.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "songs/addresable_scene_dependences.h"

namespace Kovo {

namespace Engine::SongsData {
class SongDataBase;
}

class AddressableLoaderController : public Platform::Component {
 public:
  // The one published loader, or null.
  static AddressableLoaderController* Instance();

  // Called once when the dependencies asked for by the last LoadAddressables are loaded. The scene manager
  // sets it before each call.
  std::function<void()> onDependenciesLoaded;
  // The per-scene key lists; set by the scene before the component awakes.
  AddresableSceneDependences m_SceneDependences;
  // Raised once the song database has loaded and been published (true), or could not be loaded (false, why).
  Platform::Event<bool, const std::string&> OnSongDataBaseLoaded;

  // Starts loading the dependencies of `scene`; when all are loaded, or at once when there are none, calls
  // onDependenciesLoaded. Replaces the operations, scene and callback of an earlier call.
  void LoadAddressables(const std::string& scene);
  // An object loaded for the scene of the last LoadAddressables call, when it is a T; otherwise null.
  template <typename T> std::shared_ptr<T> GetAddressable(const std::string& key) const {
    return FindAddressable(key).template Get<T>();
  }
  // Records a loaded object in the map of the last call's scene unless the key is already there.
  void AddAddressable(const std::string& key, Platform::LoadedObject object);
  // 0.01 seconds later, releases everything loaded for `scene`. Nothing for an empty name.
  void UnloadAddressables(const std::string& scene);
  // `path` when it already holds the edition prefix, else the prefix followed by `path`; "{lang}" replaced by
  // the language code (LocalizationManager::Format; kept while no language is chosen).
  static std::string GetPathFinal(const std::string& path);
  // Runs `callback` after `seconds` of game time, in a routine of this component.
  Platform::RoutineHandle WaitTime(float seconds, std::function<void()> callback);

  // The objects recorded for a scene (by final key), or null when the scene has no map.
  const std::map<std::string, Platform::LoadedObject>* SceneAddressables(const std::string& scene) const;
  // The loads of the last call, and whether its callback has run.
  const std::vector<std::shared_ptr<Platform::ContentLoadOperation>>& Operations() const { return m_operations; }
  bool DependenciesLoaded() const { return m_dependenciesLoaded; }
  const std::string& SceneToLoadAddressable() const { return m_SceneToLoadAddressable; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Platform::LoadedObject FindAddressable(const std::string& key) const;
  void OnLoadCompleted(const std::shared_ptr<Platform::ContentLoadOperation>& op, const std::string& finalKey);

  std::map<std::string, std::map<std::string, Platform::LoadedObject>> m_SceneAddressablesGoLoaded;
  std::vector<std::shared_ptr<Platform::ContentLoadOperation>> m_operations;
  bool m_dependenciesLoaded = false;
  std::string m_SceneToLoadAddressable;
  // The loads whose references each scene holds: released together when the scene is unloaded, so a key
  // loaded twice (two paths with one final key) gives back both references.
  std::map<std::string, std::vector<std::shared_ptr<Platform::ContentLoadOperation>>> _sceneLoads;
  std::vector<std::pair<std::shared_ptr<Platform::ContentLoadOperation>, Platform::Subscription>> _pending;
  std::shared_ptr<Platform::ContentLoadOperation> _songDataBaseLoad;
  Platform::Subscription _songDataBaseDone;
  bool _published = false;
};

}  // namespace Kovo
