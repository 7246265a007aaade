/*
 * Keeps one loader alive across scenes and manages what it has loaded. Awake publishes the loader
 * and makes an empty object map for each listed scene, and Start loads the song database.
 * LoadAddressables starts one operation per path of a scene; each completion goes through
 * OnLoadCompleted, which records the object and runs the callback once no operation of the latest
 * call is still running. Objects and the load references behind them are kept separately per
 * scene, and UnloadAddressables gives up both.
 */
#include "songs/addressable_loader_controller.h"

#include <chrono>

#include "songs_data/kovo_version.h"
#include "songs_data/song_data_base.h"
#include "localization/localization_manager.h"
#include "platform/content/content_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "songs/addressable_tracks_downloader.h"
#include "songs/game_content_loaders.h"

namespace Kovo {
namespace {

using Engine::SongsData::SongDataBase;
using Platform::ContentLoadOperation;
using Platform::ContentSystem;

// Returns a reference to the pointer itself, so Awake and OnDestroy publish and withdraw the
// loader by assigning through it.
AddressableLoaderController*& Published() {
  static AddressableLoaderController* instance = nullptr;
  return instance;
}

}  // namespace

AddressableLoaderController* AddressableLoaderController::Instance() { return Published(); }

// The prefix is searched for anywhere in the path, not just at its start. With the prefix
// "Kovo_2/", "Logo" becomes "Kovo_2/Logo" and "Kovo_2/Logo" stays as it is. Loading and lookup
// both go through here, so a short and a full path reach the same map entry.
std::string AddressableLoaderController::GetPathFinal(const std::string& path) {
  const std::string& prefix = KovoVersion::GetPrefix();
  std::string key = path.find(prefix) != std::string::npos ? path : prefix + path;
  return LocalizationManager::Format(key);
}

void AddressableLoaderController::Awake() {
  // A second loader removes itself with _published still false, which makes its Start and
  // OnDestroy do nothing to the state of the first.
  if (Published() && Published() != this) {
    Platform::GameObject::Destroy(&gameObject());
    return;
  }
  Published() = this;
  _published = true;
  Platform::GameObject::DontDestroyOnLoad(&gameObject());
  // Indexing creates the empty map. Later code takes the existence of a map as the sign that a
  // scene may keep its loads.
  for (const auto& entry : m_SceneDependences.m_scenes) m_SceneAddressablesGoLoaded[entry.m_scene];
  RegisterGameContentLoaders();
  SongDataBase::SetClassicTrackSource(&AddressableTracksDownloader::GetTrack);
  ContentSystem::Instance().InitializeAsync();
}

void AddressableLoaderController::Start() {
  if (!_published) return;
  const std::string key = KovoVersion::GetPrefix() + "Songs/SongDataBase";
  const auto started = std::chrono::steady_clock::now();
  _songDataBaseLoad = ContentSystem::Instance().LoadAssetAsync<SongDataBase>(key);
  // Subscribing after the load has started misses nothing, because content operations do not
  // complete inside the call that starts them.
  _songDataBaseDone = _songDataBaseLoad->Completed.Subscribe([this, started] {
    if (auto database = _songDataBaseLoad->ResultAs<SongDataBase>()) {
      database->SetInstance();
      auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      Platform::Log::Info("Song database loaded in ", ms, " ms");
      OnSongDataBaseLoaded.Raise(true, "");
    } else {
      // Every song feature needs the database; the game keeps running and says why songs are missing.
      Platform::Log::Error("The song database couldn't be loaded: ", _songDataBaseLoad->Error());
      OnSongDataBaseLoaded.Raise(false, _songDataBaseLoad->Error());
    }
  });
}

void AddressableLoaderController::OnDestroy() {
  if (!_published) return;
  auto& content = ContentSystem::Instance();
  // An operation appears here once for each reference held, so one Release per element balances
  // the loads.
  for (auto& [scene, loads] : _sceneLoads)
    for (auto& op : loads) content.Release(op);
  _sceneLoads.clear();
  // The published database lives as long as its load operation, so it goes (and unpublishes) with the loader.
  if (_songDataBaseLoad) content.Release(_songDataBaseLoad);
  if (Published() == this) Published() = nullptr;
}

void AddressableLoaderController::LoadAddressables(const std::string& scene) {
  m_SceneToLoadAddressable = scene;
  const AddresableSceneDependences::Entry* entry = m_SceneDependences.GetSceneDependences(scene);
  m_dependenciesLoaded = false;
  m_operations.clear();
  // Only finished operations lose their subscription. One still running from an earlier call keeps
  // it, so its completion is still handled and its reference is either stored or released.
  std::erase_if(_pending, [](const auto& p) { return p.first->IsDone(); });
  // With nothing to load, the callback runs before this method returns, so the caller must have
  // set it up beforehand.
  if (!entry || entry->m_paths.empty()) {
    if (onDependenciesLoaded) onDependenciesLoaded();
    return;
  }
  // Every load is started before any completion is judged; content operations never complete inside the
  // call that starts them, so the callback cannot run before the last load of this call is listed.
  auto& content = ContentSystem::Instance();
  for (const std::string& path : entry->m_paths) {
    std::string finalKey = GetPathFinal(path);
    auto op = content.LoadAssetAsync(finalKey);
    m_operations.push_back(op);
    _pending.emplace_back(op, op->Completed.Subscribe([this, op, finalKey] { OnLoadCompleted(op, finalKey); }));
  }
}

// Runs once per finished operation. Of three loads finishing one after another, the first two
// return from the loop below because another is still running, and the third goes on to the
// callback.
void AddressableLoaderController::OnLoadCompleted(const std::shared_ptr<ContentLoadOperation>& op,
                                                  const std::string& finalKey) {
  // A failed load is recorded too (without an object); the scene loads all the same.
  AddAddressable(finalKey, op->Result());
  if (op->Succeeded()) {
    if (m_SceneAddressablesGoLoaded.count(m_SceneToLoadAddressable)) _sceneLoads[m_SceneToLoadAddressable].push_back(op);
    else ContentSystem::Instance().Release(op);  // no scene map holds it: nothing would ever give it back
  }
  for (const auto& running : m_operations)
    if (!running->IsDone()) return;
  // Two operations may both be done before the first of their handlers runs. Both handlers then
  // pass the loop, and this flag lets only one of them call back.
  if (m_dependenciesLoaded) return;
  m_dependenciesLoaded = true;
  if (onDependenciesLoaded) onDependenciesLoaded();
}

void AddressableLoaderController::AddAddressable(const std::string& key, Platform::LoadedObject object) {
  auto map = m_SceneAddressablesGoLoaded.find(m_SceneToLoadAddressable);
  if (map == m_SceneAddressablesGoLoaded.end()) {
    Platform::Log::Warning("Scene '", m_SceneToLoadAddressable, "' has no content map; '", key, "' is not kept");
    return;
  }
  // emplace leaves an existing entry alone, so when two paths share a final key the first object
  // recorded stays.
  map->second.emplace(key, std::move(object));
}

Platform::LoadedObject AddressableLoaderController::FindAddressable(const std::string& key) const {
  std::string finalKey = GetPathFinal(key);
  Platform::Log::Info("Key (final) Addressable", finalKey);
  auto map = m_SceneAddressablesGoLoaded.find(m_SceneToLoadAddressable);
  if (map == m_SceneAddressablesGoLoaded.end()) return {};
  auto it = map->second.find(finalKey);
  return it == map->second.end() ? Platform::LoadedObject() : it->second;
}

const std::map<std::string, Platform::LoadedObject>* AddressableLoaderController::SceneAddressables(
    const std::string& scene) const {
  auto it = m_SceneAddressablesGoLoaded.find(scene);
  return it == m_SceneAddressablesGoLoaded.end() ? nullptr : &it->second;
}

void AddressableLoaderController::UnloadAddressables(const std::string& scene) {
  if (scene.empty()) return;
  // The scene name is captured by value because the caller's string may be gone when the delay
  // ends.
  WaitTime(0.01f, [this, scene] {
    auto map = m_SceneAddressablesGoLoaded.find(scene);
    if (map == m_SceneAddressablesGoLoaded.end()) return;
    auto& content = ContentSystem::Instance();
    auto loads = _sceneLoads.find(scene);
    if (loads != _sceneLoads.end()) {
      for (auto& op : loads->second) content.Release(op);
      _sceneLoads.erase(loads);
    }
    // The map is emptied but not erased: without it, the next load of this scene would find
    // nowhere to keep its objects.
    map->second.clear();
  });
}

namespace {
// The callback is taken by value so that it lives in the coroutine's frame across the wait; a
// reference could dangle by the time it is called.
Platform::Routine WaitThenCall(float seconds, std::function<void()> callback) {
  co_await Platform::WaitSeconds(seconds);
  if (callback) callback();
}
}  // namespace

Platform::RoutineHandle AddressableLoaderController::WaitTime(float seconds, std::function<void()> callback) {
  return StartRoutine(WaitThenCall(seconds, std::move(callback)));
}

}  // namespace Kovo
