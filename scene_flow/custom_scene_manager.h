#pragma once
// The one way to change scenes: a long-lived component that takes a change request, stops input to the
// scene being left, loads the content the next scene depends on (the content loader's per-scene lists),
// then loads the scene, directly or through the loading scene, and releases a scene's content once the
// scene is unloaded. One change at a time: a request made while a change is under way is dropped.
//
// It sits above the screens: they reach it through SceneFlowConnection, which it installs while it is the
// published instance.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/connection.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "engine/connections/scene_flow_connection.h"

namespace Platform {
class SceneLoadOperation;
}  // namespace Platform

namespace Kovo {

class CustomSceneManager : public Platform::Component, public SceneFlowConnection {
 public:
  // The scene that shows progress while a scene loads; a change goes through it when the scene exists.
  static constexpr const char* kLoadingScene = "Loading";

  // The published manager, or null.
  static CustomSceneManager* Instance();

  // Requests a change to `scene`. False when nothing changes: a change is under way (dropped), or no scene
  // has that name (logged; the current scene keeps its input).
  bool ChangeScene(const std::string& scene) override;

  // The active scene when the last change began, and the scene it goes to; empty at start.
  const std::string& previousScreen() const { return _previousScreen; }
  const std::string& actualScreen() const { return _actualScreen; }
  // The change under way goes to the game scene.
  bool Game() const;
  // The next change passes through the loading scene (set when the game scene is left).
  bool ShowInterAfterGame() const { return _showInterAfterGame; }
  void SetShowInterAfterGame(bool show) { _showInterAfterGame = show; }
  // The first change of the run has not been activated yet.
  bool LoadingMainMenuForFirstTime() const { return _loadingMainMenuForFirstTime; }
  // A change is under way: further requests are dropped.
  bool DuringChangeScreen() const { return _duringChangeScreen; }

  // The load progress of the scene being loaded, 0..1, every frame of the load; 1 once, just before the
  // scene is let in.
  Platform::Event<float> OnProgressChange;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Decides, when the game scene is left, whether the change passes through the loading scene.
  void DecideShowInterAfterGame(const std::string& scene);
  void onDependenciesLoaded();
  // Loads the scene whose content is in, held before activation until it is ready; the change ends when it
  // is let in.
  void LoadAsyncScene(const std::string& scene);
  Platform::Routine LoadAsyncSceneRoutine(std::string scene);
  void ContinueToScene();
  void OnSceneUnloaded(const std::string& scene);

  std::string _previousScreen;
  std::string _actualScreen;
  bool _duringChangeScreen = false;
  bool _loadingMainMenuForFirstTime = true;
  bool _showInterAfterGame = false;
  bool _published = false;
  bool _missingLoadingSceneLogged = false;
  std::shared_ptr<Platform::SceneLoadOperation> _asyncLoad;
  Platform::RoutineHandle _loadRoutine;
  Platform::Subscription _sceneUnloaded;
  Platform::ConnectionToken _connection;
};

}  // namespace Kovo
